/*
 * Lets the user limit an export to chosen departments through a check box and a panel that opens
 * over the window. "Выбрать" opens the panel; accepting it stores the ticked keys and sets the
 * check box to match. The box and the stored list are separate state: departments() gives the list
 * only while the box is ticked. panelShown() is emitted around the panel's showing, so that the
 * window can hold its other controls.
 */
#include "foundation/kit/DepartmentFilter.h"

#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/DepartmentPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace vorn {

DepartmentFilter::DepartmentFilter(QWidget* window, QWidget* parent, BusyPanel* busy, const Names& names)
    : QWidget(parent != nullptr ? parent : window)
    , RzCheckBox1(new QCheckBox(u"Выгружать только отделы:"_s, this))
    , Dbf_otdel(new DbfDataset(this))
{
    RzCheckBox1->setObjectName(u"RzCheckBox1"_s);
    RzCheckBox1->setLayoutDirection(Qt::RightToLeft);
    auto* choose = new Button(names.choose, u"Выбрать"_s, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(RzCheckBox1);
    row->addWidget(choose);
    row->addStretch();
    Dbf_otdel->setObjectName(u"Dbf_otdel"_s);
    // The panel needs a busy panel in any case; one made here belongs to the window, which deletes
    // it.
    if (busy == nullptr)
        busy = new BusyPanel(u"RzPanel2"_s, window);
    RzPanel3 = new DepartmentPanel(window, *Dbf_otdel, *busy, names.panel);
    // clicked() comes from the user and not from setChecked(), so the handlers below can change
    // the box without calling themselves again.
    connectHandler(RzCheckBox1, &QCheckBox::clicked, this, &DepartmentFilter::RzCheckBox1Click);
    connectHandler(choose, &QPushButton::clicked, this, &DepartmentFilter::RzBitBtn5Click);
    connectHandler(RzPanel3->acceptButton(), &QPushButton::clicked, this, &DepartmentFilter::RzBitBtn6Click);
}

DepartmentFilter::Names DepartmentFilter::defaultNames()
{
    return {u"RzBitBtn5"_s, {u"RzBitBtn6"_s, u"RzBitBtn7"_s, u"RzBitBtn8"_s}};
}

void DepartmentFilter::reset()
{
    m_departments.clear();
    RzCheckBox1->setChecked(false);
}

std::optional<QList<qint64>> DepartmentFilter::departments() const
{
    // No value means that the choice is off, which differs from a list that is present.
    if (!RzCheckBox1->isChecked())
        return std::nullopt;
    return m_departments;
}

void DepartmentFilter::RzBitBtn5Click()
{
    emit panelShown(true);
    RzPanel3->open();
}

void DepartmentFilter::RzBitBtn6Click()
{
    // The new choice replaces the old one entirely: accepting with nothing ticked empties the list
    // and unticks the box.
    m_departments = RzPanel3->accept();
    RzCheckBox1->setChecked(!m_departments.isEmpty());
    emit panelShown(false);
}

void DepartmentFilter::RzCheckBox1Click()
{
    // Unticking keeps the list, so the box can be ticked again later without a new choice. It is
    // refused only when no departments are stored.
    if (RzCheckBox1->isChecked() && m_departments.isEmpty()) {
        warn(DepartmentPanel::noneChosen);
        RzCheckBox1->setChecked(false);
    }
}

} // namespace vorn

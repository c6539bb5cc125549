#include "calculations/CellBinding.h"

#include "calculations/CellSheet.h"
#include "platform/ui/Edits.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <stdexcept>

namespace vorn {

CellBinding::CellBinding(CellSheet& sheet, QWidget* window)
    : QObject(window), m_sheet(sheet)
{
    QHash<QString, CellEdit*> found;
    for (CellEdit* edit : window->findChildren<CellEdit*>())
        found.insert(edit->objectName().toUpper(), edit);
    for (const QString& name : sheet.names()) {
        CellEdit* edit = found.value(name.toUpper());
        if (edit == nullptr)
            throw std::logic_error("no cell edit " + name.toStdString());
        const CellSheet::CellDescription& description = sheet.description(name);
        edit->setRange(double(description.minimum), double(description.maximum));
        edit->setDecimals(description.decimals);
        // The sheet's own enter rule blanks a 0.
        edit->setEmptyZeroOnEntry(false);
        edit->setText(sheet.text(name));
        if (description.kind == CellSheet::Kind::Derived) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            QPalette tint = edit->palette();
            tint.setColor(QPalette::Base, edit->palette().color(QPalette::ToolTipBase));
            edit->setPalette(tint);
        }
        m_edits.insert(name.toUpper(), edit);
        m_names.insert(edit, name);
        edit->installEventFilter(this);
        connect(edit, &NumberEdit::textChanged, this, [this, name](const QString& text) { m_sheet.setText(name, text); });
    }
    sheet.setObserver([this](const QString& name, const QString& text) {
        CellEdit* target = m_edits.value(name.toUpper());
        if (target->text() != text)
            target->setText(text);
    });
}

CellBinding::~CellBinding()
{
    m_sheet.setObserver({});
}

CellEdit* CellBinding::edit(const QString& name) const
{
    return m_edits.value(name.toUpper());
}

bool CellBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        m_sheet.enter(m_names.value(watched));
    else if (event->type() == QEvent::FocusOut)
        m_sheet.leave(m_names.value(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace vorn

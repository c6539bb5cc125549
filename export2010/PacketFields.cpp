#include "export2010/PacketFields.h"

#include "export2010/PacketFile.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/kit/DepartmentFilter.h"
#include "foundation/kit/Placing.h"
#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QFormLayout>

using namespace Qt::StringLiterals;

namespace vorn {
PacketFields::PacketFields(QWidget* window, BusyPanel* busy, const Options& options)
    : QWidget(window)
    , m_form(new QFormLayout(this))
{
    RzComboBox1 = layoutList(this, u"RzComboBox1"_s, {u"ПОЛНЫМ СПИСКОМ"_s, u"ТОЛЬКО ОТМЕЧЕННЫХ"_s});
    RzSpinEdit1 = layoutNumber(this, u"RzSpinEdit1"_s, TPacketFile::kFirstStartNumber, TPacketFile::kLastStartNumber,
                               1, Hold::InRange);
    const QStringList orders = {u"ФАМИЛИЯ ИМЯ ОТЧЕСТВО"_s, u"СТРАХОВОЙ НОМЕР"_s, u"ТАБЕЛЬНЫЙ НОМЕР"_s};
    RzComboBox2 = layoutList(this, u"RzComboBox2"_s, orders.mid(0, options.orders));
    DBDateTimeEditEh1 = new DateEdit(u"DBDateTimeEditEh1"_s, this);

    m_form->addRow(u"Вид выгрузки:"_s, RzComboBox1);
    m_form->addRow(u"Начать нумерацию пачек с:"_s, RzSpinEdit1);
    m_form->addRow(u"Сортировка по:"_s, RzComboBox2);
    m_controls = {RzComboBox1, RzSpinEdit1, RzComboBox2, DBDateTimeEditEh1};
    if (options.packetSize) {
        RzSpinEdit2 = layoutNumber(this, u"RzSpinEdit2"_s, 1, 200, 200, Hold::InRange);
        m_form->addRow(u"Количество в пачке:"_s, RzSpinEdit2);
        m_controls << RzSpinEdit2;
    }
    if (options.departments) {
        m_departments = new DepartmentFilter(window, this, busy,
                                             {u"RzBitBtn3"_s, {u"RzBitBtn4"_s, u"RzBitBtn5"_s, u"RzBitBtn6"_s}});
        m_form->addRow(m_departments);
        m_controls << m_departments;
    }
    m_form->addRow(options.dateCaption, DBDateTimeEditEh1);
}

void PacketFields::addRow(const QString& label, QWidget* field)
{
    m_form->addRow(label, field);
    m_controls << field;
}

bool PacketFields::check() const
{
    if (RzComboBox1->currentText().isEmpty())
        return refuse(u"Вид выгрузки\rдолжен быть указан."_s, RzComboBox1);
    if (RzComboBox2->currentText().isEmpty())
        return refuse(u"Сортировка\rдолжна быть указана."_s, RzComboBox2);
    return dateGiven(DBDateTimeEditEh1, u"Дата формирования пачек\rдолжна быть указана."_s);
}

bool PacketFields::onlyMarked() const
{
    return RzComboBox1->currentIndex() == 1;
}

int PacketFields::order() const
{
    return RzComboBox2->currentIndex();
}

std::optional<QList<qint64>> PacketFields::departments() const
{
    return m_departments ? m_departments->departments() : std::nullopt;
}

} // namespace vorn

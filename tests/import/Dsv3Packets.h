#pragma once

#include "platform/text/Codepage.h"
#include "tests/printing/PacketFiles.h"

#include <QStringList>
#include <optional>

// Registers of additional contributions ("РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ") as the fund's packets lay
// them out: the register in the inventory, the employees as the documents.
namespace vorn::test::dsv3 {

using namespace Qt::StringLiterals;

inline const QString kType = u"РЕЕСТР_ДСВ_РАБОТОДАТЕЛЬ"_s;

inline QString employee(const QString& snils, const QString& family, const QString& name, const QString& father,
                        const QString& sum1, const QString& sum2)
{
    return el(u"СтраховойНомер"_s, snils)
           + el(u"ФИО"_s, el(u"Фамилия"_s, family) + el(u"Имя"_s, name) + el(u"Отчество"_s, father))
           + el(u"СуммаДСВРаботника"_s, sum1) + el(u"СуммаДСВРаботодателя"_s, sum2);
}

inline const QString kPetrov = employee(u"112-233-445 95"_s, u"ПЕТРОВ"_s, u"ПЁТР"_s, u"ПЕТРОВИЧ"_s, u"100"_s, u"50"_s);
inline const QString kSidorova =
    employee(u"112-233-446 96"_s, u"СИДОРОВА"_s, u"АННА"_s, u""_s, u"200,5"_s, u"0"_s);

// A register packet: the register in the inventory, each of its elements written only when
// given, the payment order's in their group as the export writes them; the employees are the
// documents.
struct RegisterPacket {
    std::optional<QString> date = u"10.03.2011"_s;
    std::optional<QString> number = u"77"_s;
    std::optional<QString> executed = u"11.03.2011"_s;
    std::optional<QString> year = u"2010"_s;
    std::optional<QString> rows; // the number of employees when not given
    std::optional<QString> sum1 = u"300,5"_s;
    std::optional<QString> sum2 = u"50"_s;
    QStringList employees = {kPetrov, kSidorova};
    bool withRegister = true;
    QString documentName; // the type when empty

    QByteArray bytes() const
    {
        const auto opt = [](const QString& name, const std::optional<QString>& value) {
            return value ? el(name, *value) : QString();
        };
        QString text = decode(InventoryPacket(kType, employees, {}, documentName).bytes(), Codepage::Cp1251);
        if (withRegister) {
            const QString content =
                el(u"ПлатежноеПоручение"_s, opt(u"ДатаПоручения"_s, date) + opt(u"НомерПоручения"_s, number)
                                                + opt(u"ДатаИсполненияПоручения"_s, executed))
                + opt(u"Год"_s, year) + el(u"КоличествоСтрок"_s, rows.value_or(QString::number(employees.size())))
                + opt(u"СуммаДСВРаботника"_s, sum1) + opt(u"СуммаДСВРаботодателя"_s, sum2);
            text.replace(u"</ВХОДЯЩАЯ_ОПИСЬ>"_s, el(u"РеестрДСВ"_s, content) + u"</ВХОДЯЩАЯ_ОПИСЬ>"_s);
        }
        return encode(text, Codepage::Cp1251);
    }
};

} // namespace vorn::test::dsv3

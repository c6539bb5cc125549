#include "import/PacketEmployer.h"

#include "foundation/context/EmployerDetails.h"
#include "platform/ini/IniFile.h"
#include "printing/PacketReader.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The digits of a registration number, none when it is blank or the all-zero default.
QString regDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits.count(u'0') == digits.size() ? QString() : digits;
}

// Blank or zeros between the separators of a number: what an export writes for none.
bool onlyZeros(const QString& text)
{
    return std::ranges::all_of(text, [](QChar c) { return c == u'0' || c == u'-' || c.isSpace(); });
}

// Different only when both sides give a value.
bool bothGivenAndDiffer(const QString& one, const QString& other)
{
    return !one.isEmpty() && !other.isEmpty() && one != other;
}

} // namespace

QString storedInn(const QString& packetInn)
{
    const QString inn = packetInn.trimmed();
    if (onlyZeros(inn))
        return {};
    return inn.size() == 12 && inn.startsWith(u"00"_s) ? inn.mid(2) : inn;
}

QString storedRegNumber(const QString& packetRegNumber)
{
    return onlyZeros(packetRegNumber) ? QString() : packetRegNumber.trimmed();
}

PacketEmployer PacketEmployer::ofCalculation(const XmlNode& root, QStringView element)
{
    const XmlNode packet = lookup(root, u"ПачкаВходящихДокументов");
    const XmlNode calculation = packet ? lookup(packet, element) : XmlNode();
    if (!calculation)
        return {};
    return {valueOf(calculation, u"РегистрационныйНомерПФР").value_or(QString()),
            valueOf(calculation, u"ИНН").value_or(QString())};
}

PacketEmployer PacketEmployer::ofBase(const IniFile& databaseIni)
{
    return {databaseIni.readString(kRekvizSection, u"Reg_num"_s, QString()),
            databaseIni.readString(kRekvizSection, u"INN"_s, QString())};
}

bool PacketEmployer::differsFrom(const IniFile& databaseIni) const
{
    const PacketEmployer base = ofBase(databaseIni);
    return bothGivenAndDiffer(regDigits(regNumber), regDigits(base.regNumber))
           || bothGivenAndDiffer(storedInn(inn), storedInn(base.inn));
}

QString PacketEmployer::numbers() const
{
    QStringList parts;
    if (const QString reg = storedRegNumber(regNumber); !reg.isEmpty())
        parts << u"рег. номер "_s + reg;
    if (const QString given = storedInn(inn); !given.isEmpty())
        parts << u"ИНН "_s + given;
    return parts.join(u", "_s);
}

QString PacketEmployer::described() const
{
    return u'(' + numbers() + u')';
}

QString PacketEmployer::comparedWith(const IniFile& databaseIni, const QString& source) const
{
    const auto given = [](const QString& numbers) { return numbers.isEmpty() ? u"не заданы"_s : numbers; };
    return u"В базе: "_s + given(ofBase(databaseIni).numbers()) + u'\r' + source + u": "_s + given(numbers());
}

} // namespace vorn

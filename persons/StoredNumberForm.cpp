#include "persons/StoredNumberForm.h"

#include "persons/Snils.h"
#include "platform/dbf/DbfTable.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// "ddd-ddd-ddd dd" by its characters alone: every number of a base after its first start, so
// the pass at each start decides most rows without parsing them.
bool hasStoredShape(QStringView text)
{
    if (text.size() != 14)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool ok = i == 3 || i == 7 ? c == u'-' : i == 11 ? c == u' ' : c >= u'0' && c <= u'9';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

StoredNumberForm putNumbersInStoredForm(const QString& basePath)
{
    StoredNumberForm result;
    DbfTable list;
    list.open(basePath, u"spisok.dbf"_s);
    const int snils = list.fieldIndex(u"snils");
    for (list.first(); !list.eof(); list.next()) {
        const QString stored = list.value(snils).toString().trimmed();
        if (hasStoredShape(stored) || namesNoPerson(stored))
            continue;
        const QString formed = snilsInStoredForm(stored);
        const bool aNumber = snilsDigits(stored).has_value();
        // A number already in the form keeps even a wrong check number: the questionnaire shows it.
        if (aNumber && formed == stored)
            continue;
        if (!aNumber || Proverka_snils(formed) != SnilsCheck::Valid) {
            result.leftAsStored.append({list.value(u"family").toString().trimmed(),
                                        list.value(u"name").toString().trimmed(),
                                        list.value(u"father").toString().trimmed(), stored});
            continue;
        }
        list.edit();
        list.setValue(snils, formed);
        list.post();
        ++result.rewritten;
    }
    return result;
}

QString unformedNumbersReport(const StoredNumberForm& result)
{
    if (result.leftAsStored.isEmpty())
        return {};
    QStringList lines{u"Страховые номера, которые не удалось привести к виду 000-000-000 00,\r"
                      u"оставлены как есть (исправьте их в анкетах):"_s};
    // A message box does not scroll: the first ones are named and the rest counted.
    constexpr qsizetype kNamed = 10;
    for (const UnformedNumber& person : result.leftAsStored.first(qMin(kNamed, result.leftAsStored.size()))) {
        const QString name = QStringList{person.family, person.name, person.father}.join(u' ').simplified();
        lines << u"   %1: %2"_s.arg(name, person.snils);
    }
    if (result.leftAsStored.size() > kNamed)
        lines << u"   и еще "_s + QString::number(result.leftAsStored.size() - kNamed);
    return lines.join(u'\r');
}

} // namespace vorn

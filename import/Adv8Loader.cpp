/*
 * Loads death records, where each row holds its own copy of the person. read() collects the name,
 * the insurance number and the other fields; admits() looks for a row with that number and
 * remembers it in m_ofNumber. findExisting() goes back to that row, or else searches by name, so
 * it depends on admits() having run for the same document. The table is opened on the name index,
 * and admits() leaves it on that index again.
 */
#include "import/Adv8Loader.h"

#include "import/PersonClaim.h"
#include "persons/Snils.h"
#include "platform/dbf/DbfTable.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {

Adv8Loader::Adv8Loader(const ImportRun& run)
    : DocumentLoader(run, kPersonDocuments.toString())
{
}

void Adv8Loader::openTables()
{
    openTable(tables().Dbf, u"adv8.dbf"_s, u"fio"_s);
}

void Adv8Loader::read(const XmlNode& document)
{
    m_name = {};
    m_snils.clear();
    readText(document, u"Фамилия", m_name.family, 35);
    if (!lookup(document, u"Фамилия"))
        warn(u"Предупреждение. Не найдена Фамилия."_s);
    readText(document, u"Имя", m_name.name, 30);
    if (!lookup(document, u"Имя"))
        warn(u"Предупреждение. Не найдено Имя."_s);
    readText(document, u"Отчество", m_name.father, 35);
    QString sex;
    readText(document, u"Пол", sex, 10);
    m_fields = FieldValues{{u"pol"_s, sex}}
               + readBirthDate(document, u"Предупреждение. Не найдена Дата рождения."_s).fields();

    QDate death;
    readDate(document, u"ДатаСмерти", death, DateText::WithTime, u"Предупреждение. Пустая или неправильная Дата смерти."_s);
    QString act;
    readText(document, u"НомерЗаписиАкта", act, 40);
    QDate actDate;
    readDate(document, u"ДатаЗаписиАкта", actDate, DateText::WithTime,
             u"Предупреждение. Пустая или неправильная Дата акта."_s);
    m_fields += FieldValues{{u"d_dead"_s, withoutZeroDate(death)}, {u"n_akt"_s, act}, {u"d_akt"_s, withoutZeroDate(actDate)}};
    m_fields += readTexts(document, kBirthplace);
    // The address and the identity document are read here but joined to m_fields after the filling
    // date, because the list keeps the order in which the fields are written.
    const FieldValues address = addressFields(lookup(document, u"ПоследнееМестоЖительства"), u"r_"_s);
    const FieldValues identity = readIdentityDocument(document);
    m_snils = readSnils(document, m_name);
    QDate filled;
    readDate(document, u"ДатаЗаполнения", filled, DateText::WithTime,
             u"Предупреждение. Пустая или неправильная Дата заполнения."_s);
    m_fields += FieldValues{{u"d_zapol"_s, withoutZeroDate(filled)}} + identity + address;
}

bool Adv8Loader::admits()
{
    // Cleared before the early return, or a document without a number would be written over the
    // row found for the previous one.
    m_ofNumber.reset();
    if (m_snils.isEmpty())
        return true;
    DbfTable& records = tables().Dbf;
    // The index is switched only for the search by number. It goes back to the name index before
    // the returns below, since findExisting() searches by family, name and father.
    records.setIndexName(u"snils"_s);
    // The stored form through the tag; a record of an older spelling by its digits.
    const std::optional<QString> digits = snilsDigits(m_snils);
    bool found = standOnKey(records, {m_snils});
    if (!found) {
        // Reached when the exact key is missing: the table is walked row by row, and the cursor
        // moves on only after a mismatch, so it stays on the row that matched.
        for (records.first(); !records.eof() && !found;) {
            found = snilsDigits(records.value(u"snils").toString()) == digits;
            if (!found)
                records.next();
        }
    }
    records.setIndexName(u"fio"_s);
    if (!found)
        return true;
    // Read from the row the search stopped on, so the change of index above must leave that row
    // current.
    const PersonName stored{records.value(u"family").toString(), records.value(u"name").toString(),
                            records.value(u"father").toString()};
    if (!sameSurnameAndName(stored, m_name)) {
        warn(numberOfAnotherLine(m_snils, m_name, stored));
        return false;
    }
    // Kept as a bookmark because the number search is not repeated: findExisting() returns
    // straight to this row.
    m_ofNumber = records.bookmark();
    return true;
}

bool Adv8Loader::findExisting()
{
    if (m_ofNumber)
        return tables().Dbf.gotoBookmark(*m_ofNumber);
    // Of the records of that name, the first that may be this person's: one without a number;
    // a namesake with another number is someone else.
    return standOnKey(tables().Dbf, {m_name.family, m_name.name, m_name.father}, KeyMatch::First,
                      [this](const DbfTable& record) {
                          // Say the base has two rows of this name, the first with a number and
                          // the second without. A document whose number is not in the base takes
                          // the second row; a document without a number takes the first.
                          return m_snils.isEmpty() || !snilsDigits(record.value(u"snils").toString());
                      });
}

void Adv8Loader::writeNew()
{
    // The number is drawn before the row is appended, so a failure between the two only wastes it.
    const qint64 numDoc = nextNumber(u"num_adv8"_s);
    DbfTable& records = tables().Dbf;
    records.append();
    records.setValue(u"num_doc", numDoc);
    records.setValue(u"check", false);
    write();
}

void Adv8Loader::writeOver()
{
    // An overwritten record keeps its num_doc and check, which writeNew() alone sets.
    tables().Dbf.edit();
    write();
}

void Adv8Loader::write()
{
    // Needs a row already opened by append() or edit(), and ends by posting it.
    DbfTable& records = tables().Dbf;
    records.setValue(u"snils", m_snils);
    records.setValue(u"family", m_name.family);
    records.setValue(u"name", m_name.name);
    records.setValue(u"father", m_name.father);
    for (const auto& [field, value] : m_fields)
        records.setValue(field, value);
    records.post();
}

QString Adv8Loader::loadedLine() const
{
    return u"Информация. Сведения о смерти загружены."_s;
}

QString Adv8Loader::skippedLine() const
{
    return u"Информация. Сведения о смерти пропущены."_s;
}

} // namespace vorn

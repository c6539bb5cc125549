/*
 * Loads a calculation of an employer from a packet and copies the employer's details from it into
 * an ini file. load() sets the order: open the tables, find the element, read() it, ask admits(),
 * search by key(), then write the child rows and last the calculation's own row. The row and its
 * children are tied by num_doc, kept when a calculation is loaded over an old one and drawn from
 * the counter when it is new. calculationEmployerDetails() turns the element into an ordered list
 * of keys and values, and copyEmployerDetails() decides which names of the base are spared and
 * writes the list.
 */
#include "import/CalculationLoader.h"

#include "foundation/context/EmployerDetails.h"
#include "import/EmployerDetailsUpdate.h"
#include "import/ImportLog.h"
#include "import/PacketEmployer.h"
#include "platform/dbf/DbfValues.h"
#include "platform/ini/IniFile.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// An ordered set of keys: a key set again keeps its place and takes the later value.
class DetailValues {
public:
    void set(const QString& key, const QString& value)
    {
        for (auto& [known, old] : m_values) {
            if (known == key) {
                old = value;
                return;
            }
        }
        m_values.append({key, value});
    }
    // An absent element adds no key, which differs from adding the key with an empty value: the
    // list then says nothing of that detail.
    void setWhenPresent(const XmlNode& from, QStringView element, const QString& key)
    {
        if (const std::optional<QString> value = valueOf(from, element))
            set(key, *value);
    }
    const QList<std::pair<QString, QString>>& values() const { return m_values; }

private:
    QList<std::pair<QString, QString>> m_values;
};

void addAddress(DetailValues& details, const XmlNode& block)
{
    const PrintAddress address = readImportAddress(block);
    // Ties each element to its key and to the member of PrintAddress that holds the value. The
    // element serves only to test presence: a block with just a town and a house sets Gorod and
    // Dom and leaves the other address keys out.
    const std::pair<QStringView, std::pair<const char16_t*, QString PrintAddress::*>> parts[] = {
        {u"Индекс", {u"Index", &PrintAddress::index}},   {u"Регион", {u"Region", &PrintAddress::region}},
        {u"Район", {u"Rayon", &PrintAddress::rayon}},    {u"Город", {u"Gorod", &PrintAddress::gorod}},
        {u"НаселенныйПункт", {u"Punkt", &PrintAddress::punkt}}, {u"Улица", {u"Street", &PrintAddress::street}},
        {u"Дом", {u"Dom", &PrintAddress::dom}},          {u"Корпус", {u"Korp", &PrintAddress::korp}},
        {u"Квартира", {u"Flat", &PrintAddress::flat}}};
    for (const auto& [element, key] : parts) {
        if (lookup(block, element))
            details.set(QString::fromUtf16(key.first), address.*key.second);
    }
}

// The key as the calculation's row holds it: a number too wide for its field is written as 0
// (writeFields), so it is looked up as 0 and a second load finds the row the first one wrote.
QVariantList storedKey(const DbfTable& table, const FieldValues& key)
{
    QVariantList values;
    for (const auto& [name, value] : key) {
        const DbfField& field = table.field(table.fieldIndex(name));
        // For a numeric field two digits wide, 13 is looked up as 13 and 2013 as 0; values of
        // other field types pass unchanged.
        values << (field.isNumeric() && !dbfvalue::fits(field, value) ? QVariant(0) : value);
    }
    return values;
}

} // namespace

// Later steps may replace what earlier ones set, so the order matters: the organisation's name
// first, then the natural person. The kept flags mark names that must not be replaced.
QList<std::pair<QString, QString>> calculationEmployerDetails(const XmlNode& calculation, KeptEmployerNames kept)
{
    DetailValues details;
    if (const QString reg = storedRegNumber(valueOf(calculation, u"РегистрационныйНомерПФР").value_or(QString()));
        !reg.isEmpty())
        details.set(u"Reg_num"_s, reg);
    if (const std::optional<QString> name = valueOf(calculation, u"НаименованиеОрганизации")) {
        details.set(u"Name"_s, *name);
        // Only the short name is spared here; an organisation's full name is set whatever
        // kept.name says.
        if (!kept.shortName)
            details.set(u"NameK"_s, *name);
        details.set(u"Tip"_s, u"1"_s);
    }
    // RSV-1 names an entrepreneur as the natural person, RSV-2 as the payer.
    XmlNode person = lookup(calculation, u"ФИОфизическогоЛица");
    if (!person)
        person = lookup(calculation, u"ФИОплательщика");
    if (person) {
        // Replaces the 1 set above when the calculation holds both an organisation's name and a
        // person. The key keeps its place in the list, so there is still one Tip, now 2.
        details.set(u"Tip"_s, u"2"_s);
        details.setWhenPresent(person, u"Фамилия", u"Family_pred"_s);
        details.setWhenPresent(person, u"Имя", u"Name_pred"_s);
        details.setWhenPresent(person, u"Отчество", u"Father_pred"_s);
        // Without them the packets formed later would carry no employer name.
        const QString whole = entrepreneurName(valueOf(person, u"Фамилия").value_or(QString()),
                                               valueOf(person, u"Имя").value_or(QString()),
                                               valueOf(person, u"Отчество").value_or(QString()));
        // Unlike an organisation's name, the name put together from the person's parts is set only
        // where the base has none to keep.
        if (!kept.name)
            details.set(u"Name"_s, whole);
        if (!kept.shortName)
            details.set(u"NameK"_s, whole);
    }
    // A number of zeros is none: it never overwrites the base's own.
    if (const QString inn = storedInn(valueOf(calculation, u"ИНН").value_or(QString())); !inn.isEmpty())
        details.set(u"INN"_s, inn);
    const std::pair<QStringView, const char16_t*> codes[] = {
        {u"РегистрационныйНомерТФОМС", u"TFOMS"}, {u"КПП", u"KPP"},
        {u"ОГРН", u"OGRN"},                     {u"ОГРНИП", u"OGRNIP"},   {u"КодПоОКАТО", u"OKATO"},
        {u"КодПоОКВЭД", u"OKVED"},               {u"КодПоОКПО", u"OKPO"},  {u"КодПоОКОПФ", u"OKOPF"},
        {u"КодПоОКФС", u"OKFS"},                 {u"Телефон", u"Tel"}};
    for (const auto& [element, key] : codes)
        details.setWhenPresent(calculation, element, QString::fromUtf16(key));
    if (const XmlNode address = lookup(calculation, u"АдресРегистрации"))
        addAddress(details, address);
    return details.values();
}

CalculationLoader::CalculationLoader(const ImportRun& run, Kind kind)
    : PacketLoader(run)
    , m_kind(std::move(kind))
{
}

void CalculationLoader::warn(const QString& text)
{
    logLine(QString(), text);
}

FieldValues CalculationLoader::readCells(const XmlNode& from, const ImportCells& cells)
{
    // The qualifier is needed: inside the class the bare name would find this member, which hides
    // the free function.
    return vorn::readCells(from, cells, [this](const QString& text) { warn(text); });
}

void CalculationLoader::copyEmployerDetails(const XmlNode& calculation)
{
    IniFile* ini = importRun().employerDetails;
    // Without an ini file there is nowhere to copy the details to, and the load goes on without
    // it.
    if (ini == nullptr)
        return;
    const DetailsOwner owner = importRun().detailsOwner;
    // Another employer's names are not the base's: the calculation's stand in.
    const auto keeps = [&](const QString& key) {
        return owner == DetailsOwner::BaseEmployer && !ini->readString(kRekvizSection, key, QString()).isEmpty();
    };
    EmployerDetailsUpdate update(
        calculationEmployerDetails(calculation, {.name = keeps(u"Name"_s), .shortName = keeps(u"NameK"_s)}), owner);
    // A failed write is told on the screen and does not stop the load. The return skips the line
    // about cleared details, which would tell of a change that was not written.
    if (!update.writeInto(*ini)) {
        importRun().screen.tell(u"Не удалось записать реквизиты предприятия:\r"_s + ini->errorString());
        return;
    }
    if (const QString cleared = update.clearedLine(); !cleared.isEmpty())
        warn(cleared);
}

DbfTable& CalculationLoader::child(int i)
{
    // There are two child tables at most: i must be 0 or 1, so m_kind.children may not hold more
    // than two names.
    DbfTable* children[] = {&tables().Dbf1, &tables().Dbf2};
    return *children[i];
}

// Adds one finished row to a child table: num_doc ties it to its calculation, and the row is
// posted at once.
void CalculationLoader::appendChild(int i, qint64 numDoc, const FieldValues& values)
{
    DbfTable& rows = child(i);
    rows.append();
    rows.setValue(u"num_doc", numDoc);
    writeFields(rows, values);
    rows.post();
}

// Returns false only when the packet lacks the calculation's element. A calculation that is
// refused or skipped still counts as handled and gives true.
bool CalculationLoader::load()
{
    DbfTable& calculations = tables().Dbf;
    openTable(calculations, m_kind.table, u"year"_s);
    for (int i = 0; i < m_kind.children.size(); ++i)
        openTable(child(i), m_kind.children.at(i), u"num_doc"_s);

    const XmlNode packet = lookup(importRun().packet.root(), u"ПачкаВходящихДокументов");
    const XmlNode calculation = packet ? lookup(packet, m_kind.element) : XmlNode();
    if (!calculation) {
        importRun().screen.tell(u"Нарушена структура файла!\rНе обнаружен тэг\r"_s + m_kind.element
                                + u"\rОбработка прекращена."_s);
        return false;
    }
    read(calculation);
    if (!admits()) {
        warn(u"Информация. "_s + m_kind.word + u" пропущена."_s);
        return true;
    }

    // The key comes from what read() gathered, so the search cannot be moved before it.
    if (standOnKey(calculations, storedKey(calculations, key()))) {
        if (importRun().option == ImportOption::Skip) {
            warn(u"Информация. "_s + m_kind.word + u" пропущена."_s);
            return true;
        }
        calculations.edit();
        // The old child rows go before the new ones are written; otherwise loading the same
        // calculation twice would leave both sets under one num_doc.
        removeChildren(calculations.value(u"num_doc").toLongLong());
    } else {
        const qint64 number = nextNumber(m_kind.counter);
        calculations.append();
        calculations.setValue(u"num_doc", number);
        calculations.setValue(u"check", false);
    }
    // Read back from the open row, so that both branches give the number the same way: the old one
    // after edit(), the new one after append().
    const qint64 numDoc = calculations.value(u"num_doc").toLongLong();
    // The children are written while the calculation's row is still open. Posting that row last
    // means a failure among the children does not leave a newly posted calculation without them.
    writeChildren(numDoc);
    writeFields(calculations, calculationValues());
    calculations.post();
    // Reached only when a row was written; skipped calculations return earlier and are not
    // counted.
    importRun().screen.showLoaded(1);
    warn(u"Информация. "_s + m_kind.word + u" загружена."_s);
    return true;
}

void CalculationLoader::removeChildren(qint64 numDoc)
{
    for (int i = 0; i < m_kind.children.size(); ++i) {
        DbfTable& rows = child(i);
        // The range relies on the num_doc index chosen when load() opened the child tables.
        rows.setRangeValues({numDoc}, {numDoc});
        rows.first();
        while (!rows.eof()) {
            // The number is compared again before a row is deleted, so a row of another
            // calculation is passed over. No next() follows remove(): the loop counts on the
            // deletion bringing up the following row, and a second step would skip one.
            if (rows.value(u"num_doc").toLongLong() == numDoc)
                rows.remove();
            else
                rows.next();
        }
        // The range is lifted so that later work on the child table is not confined to this
        // calculation's number.
        rows.cancelRange();
    }
}

} // namespace vorn

/*
 * Feeds in-memory packets to the RSV-1, RSV-2 and RV-3 calculation loaders and compares the
 * resulting table rows, import log, screen messages and employer INI keys with literal
 * expectations. A test grows a calculation as a tree of Element nodes, the fixture's load() turns
 * it into bytes, parses them and runs one loader, and the tables are then read back as text. The
 * log and the screen are reset by each load, but the tables and the INI keep what earlier loads
 * left, so a test either calls fresh() between cases or builds on the rows already there.
 * Behaviour shared by the three kinds of calculation is tested once, parameterised over kKinds;
 * the rest is written per kind.
 */
#include "import/Rsv1Loader.h"
#include "import/Rsv2Loader.h"
#include "import/Rv3Loader.h"

#include "foundation/context/EmployerDetails.h"
#include "platform/ini/IniFile.h"
#include "tests/import/ImportFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn::test::calculation_loaders_test {
namespace {

// The name of a calculation's top element serves twice: the head builders name the Element with
// it, and load() passes that same name on in the ImportRun. kRsv1 and kRsv2 differ by the one word
// НЕ, so take care when copying one of them.
const QString kRsv1 = u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s;
const QString kRsv2 = u"РАСЧЕТ_ПО_СТРАХОВЫМ_ВЗНОСАМ_НА_ОПС_И_ОМС_ПЛАТЕЛЬЩИКАМИ_НЕ_ПРОИЗВОДЯЩИМИ_ВЫПЛАТЫ_ФЛ"_s;
const QString kRv3 = u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС"_s;
const QString kFileName = u"PFR-700-Y-2011-ORG-087-001-000123-DCK-00001-DPT-000000-DCK-00000.XML"_s;
const QString kDone = u"Загрузка завершена!"_s;
// A date the packet does not give is stored blank.
const QString kNoDate;

// The name of one tariff table, the element of RSV-1 that may repeat; its rows are expected in
// rsv1ras.dbf.
const QString kTariffTable = u"РасчетСтраховыхВзносовПоУстановленномуТарифу"_s;
const QString kReduced = u"ОснованияДляПримененияПониженногоТарифа"_s;
// A path of two steps to the element that holds the worker count and the workers. It reads
// kReduced while the globals are initialised, which works because kReduced is defined above it in
// this same file; keep that order.
const QStringList kWorkerRows = {kReduced, u"СведенияДляПримененияПониженногоТарифа"_s};
const QString kWorkerCount = u"КоличествоРаботниковИнвалидов"_s;
// Warnings are compared with whole log lines, so the leading bar and the final full stop are part
// of the expectation.
const QString kWorkerCountWarning = u"|Предупреждение. Неправильное КоличествоРаботниковИнвалидов раздела 4.1."_s;
const QString kSection2 = u"ДанныеДляРасчетаСуммНачисленныхСтраховыхВзносов"_s;
const QString kPeriodsWarning = u"|Предупреждение. Пустое или неверное КоличествоПериодов раздела 2.1."_s;
// The same text is expected when the count exceeds the members present and when it is no whole
// number, as with kPeriodsWarning for the periods.
const QString kMembersWarning = u"|Предупреждение. Пустое или неверное КоличествоЧленовФХ раздела 2.2."_s;

// An element of a packet built from element paths: a path goes through the last child of each
// name it names and adds the steps that are missing; `add` appends a child whatever its name.
class Element {
public:
    explicit Element(QString name = {})
        : m_name(std::move(name))
    {
    }

    // Replaces the text of the element at the path and leaves its children alone. A second set()
    // on the same path overwrites in place, so an element keeps its position among its siblings:
    // rsv1Packet() turns the head's "3" sheets into "1" this way.
    Element& set(const QStringList& path, const QString& text)
    {
        // The path is walked even for an empty text, so set(path, QString()) produces an element
        // that is present and empty. Tests use this to tell an empty value from an absent one.
        at(path).m_text = text;
        return *this;
    }
    Element& add(const Element& child)
    {
        // The child is copied with its whole subtree, so later changes to the caller's object do
        // not reach this tree. No look-up by name is made, which is how repeated siblings such as
        // two tariff tables come about.
        m_children.push_back(child);
        return *this;
    }
    Element& add(const QStringList& path, const Element& child)
    {
        // Missing steps of the path are created first, so the parent need not exist. With
        // kWorkerRows as the path, successive workers land in one parent, because at() finds the
        // parent made by the earlier call.
        at(path).add(child);
        return *this;
    }
    // Text written as it stands after the children.
    Element& raw(const QString& xml)
    {
        // Calls accumulate, and the text is taken without any check, so it must already be
        // well-formed XML. It is also outside the tree: at() cannot find elements written this
        // way, and a later set() of the same name would add a second one.
        m_tail += xml;
        return *this;
    }

    const QString& name() const { return m_name; }
    // Builds the inside of the element recursively: own text, then the children in the order they
    // were added, then the raw tail. The raw part therefore comes last even when children are
    // added after raw() was called.
    QString content() const
    {
        QString text = m_text;
        for (const Element& child : m_children)
            text += child.xml();
        return text + m_tail;
    }
    QString xml() const { return el(m_name, content()); }

private:
    // Returns a reference into a vector of children. It stays good until a sibling is added to
    // that vector, so callers use it at once and do not keep it. An empty path returns this
    // element itself.
    Element& at(const QStringList& path)
    {
        Element* element = this;
        for (const QString& step : path) {
            auto& children = element->m_children;
            // Searching from the back picks the latest sibling of a name. After tables "01" and
            // "03" have been added, a path through the tariff table's name reaches "03", and "01"
            // can no longer be changed.
            const auto found =
                std::find_if(children.rbegin(), children.rend(), [&](const Element& e) { return e.m_name == step; });
            if (found == children.rend()) {
                children.push_back(Element(step));
                // push_back may move the siblings to new memory, so the pointer is taken from the
                // vector afterwards rather than from anything held before.
                element = &children.back();
            } else {
                // Dereferencing the reverse iterator gives the matched child itself; its base()
                // would point one place further on.
                element = &*found;
            }
        }
        return *element;
    }

    QString m_name;
    // Stands before the children and is replaced by set(), unlike m_tail, which stands after them
    // and grows with each raw().
    QString m_text;
    // Children are held by value, so copying an Element copies everything under it. Tests rely on
    // this when they keep one packet and vary a copy.
    std::vector<Element> m_children;
    QString m_tail;
};

// A table row's fields that hold more than a new row's zero ("0", empty, false, the zero
// date), each "field=value", by field name.
QStringList filled(const Record& row)
{
    QStringList fields;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QString& value = it.value();
        // The comparison is on the text of the value, so a field that is false or zero drops out
        // of the list. A test that must prove such a value, for example that "check" is false,
        // reads the field separately.
        if (!value.isEmpty() && value != u"0"_s && value != u"false"_s)
            fields << it.key() + u'=' + value;
    }
    // Sorting makes the result comparable with fields(), which sorts its "field=value" strings in
    // the same way, so expectations can be written in any order.
    fields.sort();
    return fields;
}

// The expected side of a comparison with filled(). The pairs {year, 2011} and {korr, 2} become
// "korr=2", "year=2011". A zero or empty value must not be listed here, since filled() leaves
// those fields out and the lists would differ.
QStringList fields(std::initializer_list<std::pair<QString, QString>> values)
{
    QStringList list;
    for (const auto& [field, value] : values)
        list << field + u'=' + value;
    list.sort();
    return list;
}

// The signer of the calculations: a representative with a document of authority.
void addSigner(Element& calculation)
{
    const QString fio = u"ФИОлицаПодтверждающегоСведения"_s;
    const QString paper = u"ДокументПодтверждающийПолномочияПредставителя"_s;
    // The first set() through fio or paper creates that element and the following ones find it
    // again, so the three names share one element and the six values of the document share
    // another.
    calculation.set({u"ЛицоПодтверждающееСведения"_s}, u"2"_s)
        .set({fio, u"Фамилия"_s}, u"ПЕТРОВ"_s)
        .set({fio, u"Имя"_s}, u"ПЁТР"_s)
        .set({fio, u"Отчество"_s}, u"ПЕТРОВИЧ"_s)
        .set({paper, u"НаименованиеУдостоверяющего"_s}, u"ДОВЕРЕННОСТЬ"_s)
        .set({paper, u"СерияРимскиеЦифры"_s}, u"XIV"_s)
        .set({paper, u"СерияРусскиеБуквы"_s}, u"АБ"_s)
        .set({paper, u"НомерУдостоверяющего"_s}, u"1234567890"_s)
        .set({paper, u"ДатаВыдачи"_s}, u"01.03.2011"_s)
        .set({paper, u"КемВыдан"_s}, u"НОТАРИУС"_s)
        .set({u"ДатаЗаполнения"_s}, u"20.04.2011"_s);
}

// The signer as stored: the number cut to its eight places.
QStringList signerFields()
{
    // Must agree with the values written by addSigner(). The document's name "ДОВЕРЕННОСТЬ" is not
    // among the known codes, hence tip_dok "ПРОЧЕЕ" with the name beside it; the number 1234567890
    // loses its last two digits, and 01.03.2011 is read back as 2011-03-01.
    return fields({{u"tip_plat"_s, u"2"_s},
                   {u"fam_predst"_s, u"ПЕТРОВ"_s},
                   {u"nam_predst"_s, u"ПЁТР"_s},
                   {u"fat_predst"_s, u"ПЕТРОВИЧ"_s},
                   {u"tip_dok"_s, u"ПРОЧЕЕ"_s},
                   {u"naimen_dok"_s, u"ДОВЕРЕННОСТЬ"_s},
                   {u"ser1"_s, u"XIV"_s},
                   {u"ser2"_s, u"АБ"_s},
                   {u"nomer"_s, u"12345678"_s},
                   {u"d_vid"_s, u"2011-03-01"_s},
                   {u"kem_vid"_s, u"НОТАРИУС"_s},
                   {u"d_zapol"_s, u"2011-04-20"_s}});
}

// Needed where two sorted lists are joined: the calculation's own fields followed by
// signerFields() are each in order, but the joined list is not, and filled() returns one sorted
// list.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// ---- the calculations as packets ----------------------------------------------------------

Element rsv1Head(const QString& tariff = u"01"_s, const QString& korr = u"000"_s)
{
    // The smallest RSV-1 that loads without a warning. Its year 2011, period 06, tariff and
    // correction are the values the loader identifies a stored calculation by, so two packets from
    // this builder with the same arguments address the same row.
    Element c(kRsv1);
    // The leading zeros are part of the test: the period "06" is expected as 6 in the table and a
    // correction of "002" as 2, while the tariff stays text and keeps its zero as "01".
    c.set({u"НомерКорректировки"_s}, korr)
        .set({u"КодОтчетногоПериода"_s}, u"06"_s)
        .set({u"КалендарныйГод"_s}, u"2011"_s)
        .set({u"КоличествоЗЛ"_s}, u"12"_s)
        .set({u"СреднесписочнаяЧисленность"_s}, u"11"_s)
        .set({u"КодУстановленногоТарифа"_s}, tariff)
        .set({u"КоличествоЛистовПриложения"_s}, u"3"_s);
    return c;
}

// A tariff table of its code; its sums stand in `РасчетСумм` as the export writes them.
Element tariffTable(const QString& code, std::initializer_list<std::pair<QStringList, QString>> cells)
{
    // With an empty cell list the table consists of its code alone, and RSV-1 is still expected to
    // store a row for it, as the warning test shows with tariff "01".
    Element table(kTariffTable);
    table.set({u"КодТарифа"_s}, code);
    // Cells of the same row share their parents, because set() reuses elements that exist. Two
    // cells for one path would not add up: the later value would replace the earlier.
    for (const auto& [path, value] : cells)
        table.set(path, value);
    return table;
}

// The path of one cell, relative to a tariff table: the group, the row, the sums element and the
// column. accrual() differs in the group alone, so a cell put through the wrong one of the two
// ends in another part of the table.
QStringList payment(const QString& row, const QString& column)
{
    return {u"РасчетПоТарифу"_s, row, u"РасчетСумм"_s, column};
}

QStringList accrual(const QString& row, const QString& column)
{
    return {u"НачисленоСтраховыхВзносовПоТарифу"_s, row, u"РасчетСумм"_s, column};
}

// A disabled worker, names and sums in their grouping elements.
Element worker(int number, const QString& family, const QString& name, const QString& father = {},
               const QStringList& dates = {}, const QStringList& sums = {})
{
    // The worker's position is written as given and is not checked against the order of adding;
    // the callers number from 1 upwards.
    Element w(u"СведенияОработникеИнвалиде"_s);
    w.set({u"НомерПП"_s}, QString::number(number)).set({u"ФИО"_s, u"Фамилия"_s}, family).set({u"ФИО"_s, u"Имя"_s}, name);
    // No patronymic, given as nothing or as an empty text, leaves the element out altogether.
    if (!father.isEmpty())
        w.set({u"ФИО"_s, u"Отчество"_s}, father);
    const QStringList dateElements = {u"ДатаВыдачиСправки"_s, u"ДатаОкончанияДействия"_s};
    // Dates are positional, the issue date and then the end date, and at most two may be given, as
    // the index goes straight into dateElements. An empty string in the list still writes its
    // element, which is how a date left empty is told from one not given.
    for (qsizetype i = 0; i < dates.size(); ++i)
        w.set({dateElements[i]}, dates[i]);
    // Positional again: the total since the start of the period and then the three last months,
    // expected in sum0 to sum3. At most four sums may be passed.
    const QStringList sumElements = {u"СуммаВсегоСначалаРасчетногоПериода"_s, u"СуммаПоследние1месяц"_s,
                                     u"СуммаПоследние2месяц"_s, u"СуммаПоследние3месяц"_s};
    for (qsizetype i = 0; i < sums.size(); ++i)
        w.set({u"СуммыВыплатИвознаграждений"_s, sumElements[i]}, sums[i]);
    return w;
}

Element rsv2Head(const QString& korr = u"000"_s)
{
    Element c(kRsv2);
    // RSV-2 has neither a period nor a tariff here, as its calculations are told apart by year and
    // correction alone. The member count in this head is a different element from the one in
    // section 2: this one is expected in kol_zl, the other bounds the reading of the members.
    c.set({u"НомерКорректировки"_s}, korr)
        .set({u"КалендарныйГод"_s}, u"2011"_s)
        .set({u"КоличествоЧленовФХ"_s}, u"2"_s)
        .set({u"КоличествоЛистовПриложения"_s}, u"1"_s);
    return c;
}

Element period(int number, const QString& from, const QString& to)
{
    Element p(u"ПериодИндивидуальнойТрудовойДеятельности"_s);
    p.set({u"НомерПП"_s}, QString::number(number));
    // An empty argument leaves the date element out, so period(2, "01.09.2011", {}) is a period
    // without an end. Contrast worker(), where an empty date is written as an empty element.
    if (!from.isEmpty())
        p.set({u"ДатаНачалаПериода"_s}, from);
    if (!to.isEmpty())
        p.set({u"ДатаКонцаПериода"_s}, to);
    return p;
}

// A farm member as the export writes one.
Element member(int number, const QString& family, const QString& snils, const QStringList& sums = {})
{
    // Members differ by number, surname, insurance number and sums; the first name, patronymic,
    // year of birth and dates are fixed, so tests can expect them without passing them. The
    // insurance number goes in exactly as given, whatever its form.
    Element m(u"РасчетНачисленийСтраховыхВзносовЗаЧленаФХ"_s);
    m.set({u"НомерПП"_s}, QString::number(number))
        .set({u"ФИО"_s, u"Фамилия"_s}, family)
        .set({u"ФИО"_s, u"Имя"_s}, u"ИВАН"_s)
        .set({u"ФИО"_s, u"Отчество"_s}, u"ИВАНОВИЧ"_s)
        .set({u"СтраховойНомер"_s}, snils)
        .set({u"ГодРождения"_s}, u"1970"_s)
        .set({u"ДатаНачалаПериода"_s}, u"01.01.2011"_s)
        .set({u"ДатаКонцаПериода"_s}, u"31.12.2011"_s);
    // The order of the sums: 100.5, 20, 3, 4 are expected in sum_str, sum_nak, sum_ff and sum_tf.
    // At most four may be given; fewer leave the remaining elements out.
    const QStringList funds = {u"ОПСстраховаяЧасть"_s, u"ОПСнакопительнаяЧасть"_s, u"СтраховыеВзносыФФОМС"_s,
                               u"СтраховыеВзносыТФОМС"_s};
    for (qsizetype i = 0; i < sums.size(); ++i)
        m.set({funds[i]}, sums[i]);
    return m;
}

// An RSV-2 of one period of 2011, from 1 January to `periodEnd`, and one member.
Element rsv2OfOneMember(const Element& oneMember, const QString& periodEnd)
{
    Element section(kSection2);
    // The order of these calls is the order in the packet: the period count, the period, the
    // member count, the member. The loader takes periods and members by their place after the
    // counts, so moving a call changes what is read.
    section.set({u"КоличествоПериодов"_s}, u"1"_s)
        .add(period(1, u"01.01.2011"_s, periodEnd))
        .set({u"КоличествоЧленовФХ"_s}, u"1"_s)
        .add(oneMember);
    Element c = rsv2Head();
    c.add(section);
    return c;
}

// The totals the export writes after the members.
QString memberTotals()
{
    // Text rather than an Element, because these are four siblings with no parent of their own. It
    // is meant for raw() on section 2, which puts them behind the last member.
    return el(u"ИтогоОПСстраховаяЧасть"_s, u"300"_s) + el(u"ИтогоОПСнакопительнаяЧасть"_s, u"0"_s)
           + el(u"ИтогоСтраховыеВзносыФФОМС"_s, u"0"_s) + el(u"ИтогоСтраховыеВзносыТФОМС"_s, u"0"_s);
}

Element rv3Head(const QString& tariff = u"01"_s)
{
    Element c(kRv3);
    // The smallest RV-3. It has no children of its own in other tables, which makes it the
    // cheapest packet for tests of the signer and the employer's details.
    c.set({u"НомерКорректировки"_s}, u"000"_s)
        .set({u"КодОтчетногоПериода"_s}, u"06"_s)
        .set({u"КалендарныйГод"_s}, u"2011"_s)
        .set({u"КоличествоЗЛ"_s}, u"4"_s)
        .set({u"КодУстановленногоТарифа"_s}, tariff)
        .set({u"КоличествоЛистовПриложения"_s}, u"1"_s);
    return c;
}

// ---- the fixture ------------------------------------------------------------------------

using LoaderRun = std::function<void(const ImportRun&)>;

// Wraps a loader class in a plain callable, so that load() and the table of kinds can hold three
// different classes under one type. A new loader object is built for each run, so no state is
// carried from one run to the next.
template <class Loader>
LoaderRun runOf()
{
    return [](const ImportRun& run) { Loader(run).run(); };
}

// The one list behind emptying the base, comparing the files and checking that tables are closed.
// A table added here is covered by all three; a table missing here would keep its rows from one
// case to the next.
const QStringList kTables = {u"rsv1.dbf"_s, u"rsv1ras.dbf"_s, u"rsv1zl.dbf"_s, u"rsv2.dbf"_s,
                             u"rsv2p.dbf"_s, u"rsv2zl.dbf"_s, u"rv3.dbf"_s,     u"num.dbf"_s};

// A base without calculations, the counters of RSV-1, RSV-2 and RV-3 at 10, 20 and 30; a
// database INI of its own for the employer's details.
class CalculationLoaderTest : public LoaderFixture {
protected:
    // GoogleTest calls this before each test on a new fixture object, so a test starts from empty
    // tables and known counters without asking for it.
    void SetUp() override { fresh(); }

    void fresh() const
    {
        for (const QString& name : kTables) {
            // The table object lives for one pass of the loop, so it is gone before base.fill()
            // below works on num.dbf, which is also in the list.
            DbfTable t;
            t.open(base.databasePath(), name);
            t.zap();
        }
        // num.dbf has just been emptied with the others, so its single row must be written again.
        // With these counters the first new RSV-1, RSV-2 and RV-3 are expected as 11, 21 and 31;
        // the different tens show at once if a loader takes another kind's counter.
        base.fill(u"num.dbf"_s, {u"num"_s, u"num_rsv1"_s, u"num_rsv2"_s, u"num_rv3"_s}, {{5, 10, 20, 30}});
    }

    // One run over the calculation, the packet holding it unless `inPacket` is false; the log.
    QStringList load(const LoaderRun& loader, const Element& calculation, ImportOption option,
                     bool withDetails = false, bool inPacket = true)
    {
        XmlDocument document;
        // The tree is written out and parsed again rather than handed over, so the loaders see a
        // document as it comes from a file.
        const XmlStatus status = document.loadBytes(
            calculationFile(kFileName, calculation.name(), calculation.content(), inPacket), u"packet.xml"_s);
        // An EXPECT, since GoogleTest's ASSERT macros need a function returning void and this one
        // returns the log. A packet that fails to parse is therefore reported here, but the loader
        // still runs.
        EXPECT_TRUE(status) << status.error.toStdString();
        // The screen and the log start empty for every run, so lines and messages checked after a
        // second load belong to that load alone.
        screen = {};
        log.restart();
        // The run refers to the document, the log and the screen kept here, so it must be used
        // before this function returns. A null details pointer stands for details not asked for;
        // detailsOwner comes from the fixture, so a test sets it before calling load().
        const ImportRun run{document, calculation.name(), u"1"_s, option, base.databasePath(), log, screen,
                            withDetails ? &details : nullptr, detailsOwner};
        loader(run);
        return log.lines();
    }
    QStringList loadRsv1(const Element& c, ImportOption option = ImportOption::Replace)
    {
        // The short forms replace an existing calculation and leave the employer's details alone.
        // Tests of the details, or of a packet with a wrong structure, go through load() itself.
        return load(runOf<Rsv1Loader>(), c, option);
    }
    QStringList loadRsv2(const Element& c, ImportOption option = ImportOption::Replace)
    {
        return load(runOf<Rsv2Loader>(), c, option);
    }
    QStringList loadRv3(const Element& c, ImportOption option = ImportOption::Replace)
    {
        return load(runOf<Rv3Loader>(), c, option);
    }

    // value(0) gives an empty record when num.dbf has no row, so a missing row appears as a failed
    // comparison and not as a crash.
    QString numberOf(const QString& counter) const { return rowsOf(u"num.dbf"_s).value(0).value(counter); }

    QByteArray fileBytes(const QString& table) const
    {
        // A file that cannot be found or opened gives an empty array. The whole file is taken,
        // header included, so a change that the rows read back would not show is still noticed.
        QFile file(DbfTable::findFile(base.databasePath(), table));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every table of the calculations and num.dbf as their files hold them.
    QList<QByteArray> allFiles() const
    {
        QList<QByteArray> files;
        for (const QString& table : kTables)
            files << fileBytes(table);
        return files;
    }

    void expectClosed() const
    {
        for (const QString& table : kTables)
            EXPECT_TRUE(tableFree(base.databasePath(), table)) << table.toStdString();
    }

    // [Rekviz] of the details INI: every employer key, "<none>" when it is not there.
    QStringList rekviz() const
    {
        QStringList values;
        for (const QString& key : employerKeys())
            values << key + u'=' + details.readString(kRekvizSection, key, u"<none>"_s);
        return values;
    }
    void setRekviz(std::initializer_list<std::pair<QString, QString>> values)
    {
        // A failed ASSERT leaves this helper and not the test that called it, so the test goes on
        // with whatever keys were written until then.
        for (const auto& [key, value] : values)
            ASSERT_TRUE(details.writeString(kRekvizSection, key, value));
    }
    // The keys as `rekviz()` shows them after the changes.
    QStringList rekvizWith(QStringList before, std::initializer_list<std::pair<QString, QString>> changes) const
    {
        // Takes the earlier state by value and overwrites the entries named in changes. What is
        // not named must stay as it was, so an expectation made this way also catches keys the
        // loader should have left alone.
        for (const auto& [key, value] : changes) {
            // Captured by a copy of its own: clang 14 cannot capture a structured binding.
            const auto found = std::find_if(employerKeys().cbegin(), employerKeys().cend(), [key = key](const QString& known) {
                // Compared without regard to case, and the entry is rewritten below with the
                // spelling of employerKeys(), so the result matches rekviz() whatever case the
                // test used.
                return known.compare(key, Qt::CaseInsensitive) == 0;
            });
            // The iterators come from separate calls of employerKeys(), so the comparison and the
            // subtraction make sense as long as those calls refer to the same stored list.
            const qsizetype index = found == employerKeys().cend() ? -1 : found - employerKeys().cbegin();
            // A key the loader does not know is a mistake in the test; it is reported here, and
            // the check below keeps the index of -1 from being used.
            EXPECT_GE(index, 0) << key.toStdString();
            if (index >= 0)
                before[index] = employerKeys()[index] + u'=' + value;
        }
        return before;
    }

    // Declared before details because members are initialised in order of declaration and the
    // INI's path is taken from this folder. Destruction runs the other way, so the INI object goes
    // before the folder is removed.
    QTemporaryDir folder;
    IniFile details{folder.filePath(u"details.ini"_s)};
    // The usual case, in which stored keys missing from the packet are kept. One test switches it
    // to AnotherEmployer before its load to see them removed.
    DetailsOwner detailsOwner = DetailsOwner::BaseEmployer;
};

// ---- RSV-1 --------------------------------------------------------------------------------

// Every part of the calculation: the head, cells of sections 1, 3 and 4.2 and of the debt, two
// tariff tables summed into the calculation, two workers whose names and sums stand in their
// grouping elements (the second's surname cut, its dates absent), the signer with its number cut
// by the table.
TEST_F(CalculationLoaderTest, Rsv1LoadsEveryPartOfTheCalculation)
{
    const QString s1 = u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s;
    const QString s3 = u"РасчетСтраховыхВзносовПоПониженномуТарифу"_s;
    // The conditions lie under the same parent as the worker rows, kReduced. Both are reached
    // through paths, so set() and add() meet in one element and do not produce two.
    const QStringList conditions = {kReduced, u"РасчетСоответствияУсловийНаПравоПримененияПониженногоТарифа"_s};
    // The dots belong to the element's name. A path is a list of steps and is never split at a
    // character, so such a name is a single step.
    const QString debt = u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s;
    Element c = rsv1Head(u"01"_s, u"002"_s);
    c.set({s1, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, u"ОПСстраховаяЧасть"_s}, u"100.5"_s)
        .set({s1, u"ДоначисленоСначалаРасчетногоПериода"_s, u"СтраховыеВзносыФФОМС"_s}, u"-120.25"_s)
        .set({s1, u"УплаченоСначалаРасчетногоПериода"_s, u"ПоследниеТриМесяца3"_s, u"СтраховыеВзносыТФОМС"_s},
             u"143.75"_s)
        .add(tariffTable(u"01"_s,
                         {{payment(u"ВыплатыИвознаграждения_1966старше"_s, u"СуммаВсегоСначалаРасчетногоПериода"_s),
                           u"1000"_s},
                          {payment(u"НеПодлежащиеОбложениюПоСт8_1967моложе"_s, u"СуммаПоследние3месяц"_s), u"218.5"_s},
                          {accrual(u"НачисленоТФОМС"_s, u"СуммаПоследние2месяц"_s), u"244.5"_s}}))
        .add(tariffTable(u"03"_s,
                         {{payment(u"ВыплатыИвознаграждения_1966старше"_s, u"СуммаВсегоСначалаРасчетногоПериода"_s),
                           u"500.25"_s},
                          {accrual(u"НачисленоТФОМС"_s, u"СуммаПоследние2месяц"_s), u"10"_s}}))
        .set({s3, u"РасчетПоВыплатамРаботникамИнвалидам"_s, u"ВыплатыИвознаграждения_1966старше"_s,
              u"СуммаВсегоСначалаРасчетногоПериода"_s},
             u"301.5"_s)
        .set({s3, u"РасчетПоВыплатамРаботникамЕНВД"_s, u"НеПодлежащиеОбложениюПоСт8_1966старше"_s,
              u"СуммаПоследние3месяц"_s},
             u"364.5"_s)
        .set({s3, u"НачисленоСтраховыхВзносовВпользуРаботниковЕНВД"_s, u"НачисленоТФОМС"_s, u"СуммаПоследние2месяц"_s},
             u"394.5"_s)
        .set(kWorkerRows + QStringList{kWorkerCount}, u"2"_s)
        .add(kWorkerRows, worker(1, u"ИВАНОВ"_s, u"ИВАН"_s, u"ИВАНОВИЧ"_s, {u"01.02.2010"_s, u"31.12.2012"_s},
                                 {u"5000"_s, u"1000.5"_s, u"1500"_s, u"2500.5"_s}))
        .add(kWorkerRows, worker(2, QString(40, u'Ф'), u"АННА"_s))
        .set(conditions + QStringList{u"ДляОбщественныхОрганизацийИнвалидов"_s, u"ЧисленностьЧленовОрганизации"_s,
                                      u"КоличествоЗЛ_Всего"_s},
             u"421"_s)
        .set(conditions + QStringList{u"ДляОрганизацийУставныйКапиталСостоитИзВкладовОбщОргИнвалидов"_s,
                                      u"ЗарплатаИнвалидов"_s, u"СуммаПоследние3месяц"_s},
             u"428.5"_s)
        .set({debt, u"УплаченоВотчетномПериоде"_s, u"ОПСнакопительнаяЧасть"_s}, u"520.5"_s);
    // Adding the signer last puts it behind the sections, and its values then join the head's row,
    // since the signer has no table of its own.
    addSigner(c);

    // The whole log is compared, so this single line also proves that no value gave a warning.
    EXPECT_EQ(loadRsv1(c), QStringList{u"|Информация. РСВ-1 загружена."_s});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{kDone});
    EXPECT_EQ(screen.logShown, 1);

    const QList<Record> calculations = rowsOf(u"rsv1.dbf"_s);
    // An ASSERT, because the row is indexed right below and would not exist if the load had stored
    // nothing.
    ASSERT_EQ(calculations.size(), 1);
    // The tariff tables are summed cell by cell: s_201_3 is 1000 + 500.25 = 1500.25 and s_244_5 is
    // 244.5 + 10 = 254.5, while s_218_6 comes from the first table alone. The number 11 is the
    // counter of 10 plus one. Since filled() lists all non-zero fields, a sum that strayed into
    // another field would fail here too.
    EXPECT_EQ(filled(calculations[0]),
              sorted(fields({{u"num_doc"_s, u"11"_s},   {u"year"_s, u"2011"_s},    {u"period"_s, u"6"_s},
                             {u"korr"_s, u"2"_s},       {u"tarif"_s, u"01"_s},     {u"kol_zl"_s, u"12"_s},
                             {u"chislen"_s, u"11"_s},   {u"kol_list"_s, u"3"_s},   {u"s_100_3"_s, u"100.5"_s},
                             {u"s_120_5"_s, u"-120.25"_s}, {u"s_143_6"_s, u"143.75"_s}, {u"s_201_3"_s, u"1500.25"_s},
                             {u"s_218_6"_s, u"218.5"_s}, {u"s_244_5"_s, u"254.5"_s}, {u"s_301_3"_s, u"301.5"_s},
                             {u"s_364_6"_s, u"364.5"_s}, {u"s_394_5"_s, u"394.5"_s}, {u"s_421_3"_s, u"421"_s},
                             {u"s_428_6"_s, u"428.5"_s}, {u"s_520_4"_s, u"520.5"_s}})
                     + signerFields()));
    // A new calculation is unmarked. filled() drops a false value, so the comparison above would
    // not notice if the field held something unexpected such as an empty text.
    EXPECT_EQ(calculations[0].value(u"check"_s), u"false"_s);

    const QList<Record> tables = rowsOf(u"rsv1ras.dbf"_s);
    ASSERT_EQ(tables.size(), 2);
    // The rows of the tables keep their own sums; only the calculation's row holds the total. Both
    // carry its number, which is what ties them to it.
    EXPECT_EQ(filled(tables[0]), fields({{u"num_doc"_s, u"11"_s},
                                         {u"tarif2"_s, u"01"_s},
                                         {u"s_201_3"_s, u"1000"_s},
                                         {u"s_218_6"_s, u"218.5"_s},
                                         {u"s_244_5"_s, u"244.5"_s}}));
    EXPECT_EQ(filled(tables[1]), fields({{u"num_doc"_s, u"11"_s},
                                         {u"tarif2"_s, u"03"_s},
                                         {u"s_201_3"_s, u"500.25"_s},
                                         {u"s_244_5"_s, u"10"_s}}));

    const QList<Record> workers = rowsOf(u"rsv1zl.dbf"_s);
    ASSERT_EQ(workers.size(), 2);
    EXPECT_EQ(filled(workers[0]), fields({{u"num_doc"_s, u"11"_s},
                                          {u"family"_s, u"ИВАНОВ"_s},
                                          {u"name"_s, u"ИВАН"_s},
                                          {u"father"_s, u"ИВАНОВИЧ"_s},
                                          {u"d_vid"_s, u"2010-02-01"_s},
                                          {u"d_deyst"_s, u"2012-12-31"_s},
                                          {u"sum0"_s, u"5000"_s},
                                          {u"sum1"_s, u"1000.5"_s},
                                          {u"sum2"_s, u"1500"_s},
                                          {u"sum3"_s, u"2500.5"_s}}));
    // Forty letters are cut to the 35 the field holds. The sums and the patronymic the packet
    // leaves out are zero or empty, so they do not appear in the list.
    EXPECT_EQ(filled(workers[1]),
              fields({{u"num_doc"_s, u"11"_s}, {u"family"_s, QString(35, u'Ф')}, {u"name"_s, u"АННА"_s}}));
    EXPECT_EQ(workers[1].value(u"d_vid"_s), kNoDate);
    EXPECT_EQ(workers[1].value(u"d_deyst"_s), kNoDate);
    EXPECT_EQ(numberOf(u"num_rsv1"_s), u"11"_s);
    expectClosed();
}

// Section 2 is the one run of tariff tables from the first of them: none leaves lines 201 to
// 244 at 0, a run after another element is not read.
TEST_F(CalculationLoaderTest, Rsv1ReadsTheFirstRunOfTariffTables)
{
    // One cell is enough to tell the runs apart, since its total shows which tables were added up.
    const QStringList line201 = payment(u"ВыплатыИвознаграждения_1966старше"_s, u"СуммаВсегоСначалаРасчетногоПериода"_s);
    struct Case {
        const char* name;
        QList<Element> tables; // between the tariff code and section 3
        QStringList codes;
        QString sum201;
    };
    // In the last case a foreign element stands between the two tables, so the run ends after the
    // first: one row for "01" and a total of 1.25. Without it the same two tables give 1.25 + 2 =
    // 3.25 and two rows.
    const Case cases[] = {
        {"none", {}, {}, u"0"_s},
        {"two", {tariffTable(u"01"_s, {{line201, u"1.25"_s}}), tariffTable(u"03"_s, {{line201, u"2"_s}})},
         {u"01"_s, u"03"_s}, u"3.25"_s},
        {"a second run after another element",
         {tariffTable(u"01"_s, {{line201, u"1.25"_s}}), Element(u"Прочее"_s), tariffTable(u"03"_s, {{line201, u"2"_s}})},
         {u"01"_s}, u"1.25"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one key, so without emptying the base the second would replace the
        // first's row and take no new number.
        fresh();
        Element calculation = rsv1Head();
        for (const Element& table : c.tables)
            calculation.add(table);
        calculation.set({u"РасчетСтраховыхВзносовПоПониженномуТарифу"_s, u"РасчетПоВыплатамРаботникамИнвалидам"_s,
                         u"ВыплатыИвознаграждения_1966старше"_s, u"СуммаВсегоСначалаРасчетногоПериода"_s},
                        u"7"_s);
        EXPECT_EQ(loadRsv1(calculation), QStringList{u"|Информация. РСВ-1 загружена."_s});
        EXPECT_EQ(base.column(u"rsv1ras.dbf"_s, u"tarif2"_s), c.codes);
        const Record row = rowsOf(u"rsv1.dbf"_s).value(0);
        EXPECT_EQ(row.value(u"s_201_3"_s), c.sum201);
        EXPECT_EQ(row.value(u"s_301_3"_s), u"7"_s);
        QStringList cells;
        for (const QString& field : filled(row)) {
            if (field.startsWith(u"s_2"_s))
                cells << field;
        }
        EXPECT_EQ(cells, c.sum201 == u"0"_s ? QStringList() : QStringList{u"s_201_3="_s + c.sum201});
    }
}

// Rows only for the worker elements present, never beyond the count; a count above them is
// warned once, however large. The total the export writes after the workers is no worker.
TEST_F(CalculationLoaderTest, Rsv1WritesOnlyTheWorkersPresent)
{
    struct Case {
        const char* name;
        // Without a value the count element is left out, which is expected to give no workers and
        // no warning, unlike a count that is present but cannot be read.
        std::optional<QString> count;
        int workers;
        bool total;
        QStringList families;
        QStringList warnings;
    };
    // The rows stored are the smaller of the count and the workers present. One counted with two
    // present stores "А" without a warning; three counted with two present stores both and warns
    // once. "2.0" is not accepted as a whole number and counts as none, with a warning. The huge
    // count also shows that the loader does not try as many times as the packet claims.
    const Case cases[] = {
        {"as the export writes it", u"2"_s, 2, true, {u"А"_s, u"Б"_s}, {}},
        {"three counted, two present", u"3"_s, 2, false, {u"А"_s, u"Б"_s}, {kWorkerCountWarning}},
        {"three counted, two present and their total", u"3"_s, 2, true, {u"А"_s, u"Б"_s}, {kWorkerCountWarning}},
        {"a huge count", u"2147483647"_s, 2, true, {u"А"_s, u"Б"_s}, {kWorkerCountWarning}},
        {"two counted, none present", u"2"_s, 0, false, {}, {kWorkerCountWarning}},
        {"one counted, two present", u"1"_s, 2, true, {u"А"_s}, {}},
        {"no count", std::nullopt, 2, true, {}, {}},
        {"a count that is no whole number", u"2.0"_s, 2, true, {}, {kWorkerCountWarning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        Element calculation = rsv1Head();
        // The parent is built apart and added under kReduced afterwards, so that the count, the
        // workers and the total stand in exactly this order.
        Element rows(kWorkerRows.last());
        if (c.count)
            rows.set({kWorkerCount}, *c.count);
        const QStringList names = {u"А"_s, u"Б"_s};
        // The index goes into names, so a case may ask for two workers at most.
        for (int i = 0; i < c.workers; ++i)
            rows.add(worker(i + 1, names[i], u"ИМЯ"_s, {}, {}, {u"100"_s}));
        if (c.total)
            rows.set({u"ИтогоВыплат"_s, u"СуммаВсегоСначалаРасчетногоПериода"_s}, u"200"_s);
        calculation.add({kReduced}, rows);
        EXPECT_EQ(loadRsv1(calculation), c.warnings + QStringList{u"|Информация. РСВ-1 загружена."_s});
        EXPECT_EQ(base.column(u"rsv1zl.dbf"_s, u"family"_s), c.families);
        // Each stored worker must have a sum of 100. The total of 200 that follows the workers
        // would show here if it were taken for another worker.
        EXPECT_EQ(base.column(u"rsv1zl.dbf"_s, u"sum0"_s), QStringList(c.families.size(), u"100"_s));
    }
}

// Every failed conversion is one log row, in the order of reading, with the field left at 0;
// a decimal comma fails the strict numbers.
TEST_F(CalculationLoaderTest, Rsv1WarnsInTheOrderOfReading)
{
    const QString s1 = u"РасчетПоНачисленнымИуплаченнымСтраховымВзносам"_s;
    // The correction "1a" is the first value to fail. The head around it is valid, so the warnings
    // below come from the values set in this test.
    Element c = rsv1Head(u"01"_s, u"1a"_s);
    // Overwrites the head's 11 with an empty text in the same place. An empty number is a warning,
    // whereas an empty date is not, as the next test shows. Beside the refused "12,5" stands an
    // accepted "12.5" in the next column, so one failed cell is seen not to spoil its neighbour.
    c.set({u"СреднесписочнаяЧисленность"_s}, QString())
        .set({s1, u"УплаченоСначалаРасчетногоПериода"_s, u"ПоследниеТриМесяца1"_s, u"СтраховыеВзносыФФОМС"_s}, u"12,5"_s)
        .set({s1, u"УплаченоСначалаРасчетногоПериода"_s, u"ПоследниеТриМесяца1"_s, u"СтраховыеВзносыТФОМС"_s}, u"12.5"_s)
        .add(tariffTable(u"01"_s, {}))
        .add(tariffTable(u"03"_s, {{payment(u"ВыплатыИвознаграждения_1967моложе"_s, u"СуммаПоследние1месяц"_s), u"1 000"_s}}))
        .set({u"РасчетСтраховыхВзносовПоПониженномуТарифу"_s, u"РасчетПоВыплатамРаботникамЕНВД"_s,
              u"НеПодлежащиеОбложениюПоЧ1Ч2Ст9_1966старше"_s, u"СуммаВсегоСначалаРасчетногоПериода"_s},
             u"x"_s)
        .set(kWorkerRows + QStringList{kWorkerCount}, u"2"_s)
        .add(kWorkerRows, worker(1, u"А"_s, u"Б"_s))
        .add(kWorkerRows, worker(2, u"В"_s, u"Г"_s, {}, {u"01.01.2011"_s, u"31.02.2012"_s}))
        .set({kReduced, u"РасчетСоответствияУсловийНаПравоПримененияПониженногоТарифа"_s,
              u"ДляОрганизацийУставныйКапиталСостоитИзВкладовОбщОргИнвалидов"_s,
              u"СреднесписочнаяЧисленностьИнвалидов"_s, u"КоличествоЗЛ_1месяц"_s},
             u"2.5"_s)
        .set({u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s,
              u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, u"ОПСстраховаяЧасть"_s},
             u"5e"_s)
        .set({u"ДатаЗаполнения"_s}, u"2011-04-20"_s);
    // The order follows the reading of the packet and not the order of the fields in the table. "1
    // 000" fails for its blank and is named by line and by table, the second one; 31.02.2012 is no
    // day of the calendar; a date written 2011-04-20 has the wrong form. The text of section 4.1
    // ends without a full stop, and the comparison holds it to that.
    EXPECT_EQ(loadRsv1(c), QStringList({
                               u"|Предупреждение. Неправильный Номер корректировки."_s,
                               u"|Предупреждение. Неправильная Среднесписочная численность."_s,
                               u"|Предупреждение. Неправильная сумма СтраховыеВзносыФФОМС строки 141."_s,
                               u"|Предупреждение. Неправильная СуммаПоследние1месяц строки 202 для 2 таблицы."_s,
                               u"|Предупреждение. Неправильная СуммаВсегоСначалаРасчетногоПериода строки 361."_s,
                               u"|Предупреждение. Неправильная ДатаОкончанияДействия раздела 4.1 в строке 2"_s,
                               u"|Предупреждение. Неправильное КоличествоЗЛ_1месяц строки 425."_s,
                               u"|Предупреждение. Неправильная ОПСстраховаяЧасть строки 510."_s,
                               u"|Предупреждение. Неправильная ДатаЗаполнения."_s,
                               u"|Информация. РСВ-1 загружена."_s,
                           }));
    const Record row = rowsOf(u"rsv1.dbf"_s).value(0);
    // The fields that failed are missing because they stayed at zero: korr, chislen and the
    // refused sums. tip_dok is "ПРОЧЕЕ" although the packet has no document of authority.
    EXPECT_EQ(filled(row), fields({{u"num_doc"_s, u"11"_s},
                                   {u"year"_s, u"2011"_s},
                                   {u"period"_s, u"6"_s},
                                   {u"tarif"_s, u"01"_s},
                                   {u"kol_zl"_s, u"12"_s},
                                   {u"kol_list"_s, u"3"_s},
                                   {u"tip_dok"_s, u"ПРОЧЕЕ"_s},
                                   {u"s_141_6"_s, u"12.5"_s}}));
    EXPECT_EQ(row.value(u"d_zapol"_s), kNoDate);
    // The warnings do not cost any rows: both tariff tables are stored, and below both workers,
    // the second with a blank end date.
    EXPECT_EQ(base.column(u"rsv1ras.dbf"_s, u"tarif2"_s), QStringList({u"01"_s, u"03"_s}));
    EXPECT_EQ(base.column(u"rsv1zl.dbf"_s, u"d_deyst"_s), QStringList({kNoDate, kNoDate}));
}

// A date element left empty, as the export writes a date not given, is no date and no warning;
// RSV-2's period dates, whose warning names emptiness, are still warned.
TEST_F(CalculationLoaderTest, AnEmptyDateIsNotGiven)
{
    Element c = rsv1Head();
    // Three forms of an empty date are tried: an empty element in the head and for the first
    // worker, and blanks or a line break for the second. The worker count matches, so any log line
    // beyond the last would come from a date.
    c.set({u"ДатаЗаполнения"_s}, QString())
        .set(kWorkerRows + QStringList{kWorkerCount}, u"2"_s)
        .add(kWorkerRows, worker(1, u"А"_s, u"Б"_s, {}, {QString(), QString()}))
        .add(kWorkerRows, worker(2, u"В"_s, u"Г"_s, {}, {u"   "_s, u" \n "_s}));
    EXPECT_EQ(loadRsv1(c), QStringList{u"|Информация. РСВ-1 загружена."_s});
    EXPECT_EQ(rowsOf(u"rsv1.dbf"_s).value(0).value(u"d_zapol"_s), kNoDate);
    EXPECT_EQ(base.column(u"rsv1zl.dbf"_s, u"d_vid"_s), QStringList({kNoDate, kNoDate}));
    EXPECT_EQ(base.column(u"rsv1zl.dbf"_s, u"d_deyst"_s), QStringList({kNoDate, kNoDate}));

    Element withoutStart = member(1, u"ГЛАВА"_s, u"112-233-445 95"_s);
    // Replaces the valid start date from member() by an empty one in the same element. The
    // calculation is still stored, with a warning, because RSV-2 words its text as "empty or
    // wrong".
    withoutStart.set({u"ДатаНачалаПериода"_s}, QString());
    EXPECT_EQ(loadRsv2(rsv2OfOneMember(withoutStart, u"30.06.2011"_s)), QStringList({u"|Предупреждение. Пустая или неверная ДатаНачалаПериода в разделе 2.2."_s,
                                           u"|Информация. РСВ-2 загружена."_s}));
}

// The tariff is part of the key at its two places: a one-character tariff finds its own
// calculation again, and RV-3 calculations of two tariffs of one year, period and correction
// are two rows, each replaced by its own packet.
TEST_F(CalculationLoaderTest, TheTariffKeysTheCalculation)
{
    // The first pass stores the calculations, and the second must find them by the one-character
    // tariff. If the look-up missed, there would be two rows and the numbers 12 and 32 would be
    // taken.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(loadRsv1(rsv1Head(u"1"_s)), QStringList{u"|Информация. РСВ-1 загружена."_s});
        EXPECT_EQ(loadRv3(rv3Head(u"1"_s)), QStringList{u"|Информация. РСВ-3 загружена."_s});
    }
    EXPECT_EQ(base.column(u"rsv1.dbf"_s, u"num_doc"_s), QStringList{u"11"_s});
    EXPECT_EQ(base.column(u"rv3.dbf"_s, u"num_doc"_s), QStringList{u"31"_s});
    EXPECT_EQ(numberOf(u"num_rsv1"_s), u"11"_s);

    // Puts the RV-3 counter back to 30, so the numbers of the second half start at 31 again.
    fresh();
    const auto rv3 = [](const QString& tariff, const QString& sum) {
        Element c = rv3Head(tariff);
        c.set({u"РасчетПоНачисленнымИуплаченнымВзносам"_s, u"ОстатокВзносовНаНачалоРасчетногоПериода"_s,
               u"СуммаВзноса"_s},
              sum);
        return c;
    };
    // The third packet has the key of the first. Row 31 must then show the sum 3, row 32 keeps its
    // 2, and the counter stops at 32 because a replacement takes no number.
    loadRv3(rv3(u"01"_s, u"1"_s));
    loadRv3(rv3(u"02"_s, u"2"_s));
    loadRv3(rv3(u"01"_s, u"3"_s));
    EXPECT_EQ(base.column(u"rv3.dbf"_s, u"tarif"_s), QStringList({u"01"_s, u"02"_s}));
    EXPECT_EQ(base.column(u"rv3.dbf"_s, u"num_doc"_s), QStringList({u"31"_s, u"32"_s}));
    EXPECT_EQ(base.column(u"rv3.dbf"_s, u"s_100_3"_s), QStringList({u"3"_s, u"2"_s}));
    EXPECT_EQ(numberOf(u"num_rv3"_s), u"32"_s);
}

// Of two stored calculations of one key, the first in the tag's order is replaced, the other
// stays.
TEST_F(CalculationLoaderTest, OnlyTheFirstCalculationOfAKeyIsReplaced)
{
    // Two rows of one key, both with 7 sheets, where the packet has 1. The sheet count afterwards
    // tells which was rewritten: number 5 shows 1 and number 7 still 7. The counter stays at 30,
    // as no calculation is new.
    base.fill(u"rv3.dbf"_s, {u"num_doc"_s, u"year"_s, u"period"_s, u"tarif"_s, u"korr"_s, u"kol_list"_s},
              {{5, 2011, 6, u"01"_s, 0, 7}, {7, 2011, 6, u"01"_s, 0, 7}});
    EXPECT_EQ(loadRv3(rv3Head()), QStringList{u"|Информация. РСВ-3 загружена."_s});
    EXPECT_EQ(base.column(u"rv3.dbf"_s, u"num_doc"_s), QStringList({u"5"_s, u"7"_s}));
    EXPECT_EQ(base.column(u"rv3.dbf"_s, u"kol_list"_s), QStringList({u"1"_s, u"7"_s}));
    EXPECT_EQ(numberOf(u"num_rv3"_s), u"30"_s);
}

// ---- RSV-2 --------------------------------------------------------------------------------

// The calculation's head, lines and debt, its periods and members, the signer.
TEST_F(CalculationLoaderTest, Rsv2LoadsTheCalculationItsPeriodsAndMembers)
{
    const QString lines = u"РасчетПоСтраховымВзносамНачисленнымИуплаченным"_s;
    Element section(kSection2);
    // The order of these calls decides what is read: periods between the two counts, members after
    // the second, and the raw totals at the end, which must not become members.
    section.set({u"КоличествоПериодов"_s}, u"2"_s)
        .add(period(1, u"01.01.2011"_s, u"30.06.2011"_s))
        .add(period(2, u"01.09.2011"_s, {}))
        .set({u"КоличествоЧленовФХ"_s}, u"2"_s)
        .add(member(1, u"ГЛАВА"_s, u"112-233-445 95"_s, {u"100.5"_s, u"20"_s, u"3"_s, u"4"_s}))
        .add(member(2, QString(38, u'Ч'), u"112-233-446 96 ЛИШНЕЕ"_s))
        .raw(memberTotals());
    // The correction "001" is expected as 1. The head's member count, also 2 here, is what fills
    // kol_zl.
    Element c = rsv2Head(u"001"_s);
    c.set({lines, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, u"ОПСстраховаяЧасть"_s}, u"100.25"_s)
        .set({lines, u"НачисленоВзносовСначалаРасчетногоПериода"_s, u"СтраховыеВзносыФФОМС"_s}, u"110.5"_s)
        .set({lines, u"ДоначисленоСначалаРасчетногоПериода"_s, u"ОПСнакопительнаяЧасть"_s}, u"120.5"_s)
        .set({lines, u"УплаченоВзносовСначалаРасчетногоПериода"_s, u"СтраховыеВзносыТФОМС"_s}, u"140.75"_s)
        .add(section)
        .set({u"СведенияОзадолженностиПоСтраховымВзносамНаОПСпоСостояниюНа31.12.2009"_s,
              u"УплаченоВотчетномПериоде"_s, u"ОПСнакопительнаяЧасть"_s},
             u"520"_s); // whole roubles in the table
    addSigner(c);

    EXPECT_EQ(loadRsv2(c), QStringList{u"|Информация. РСВ-2 загружена."_s});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{kDone});
    const QList<Record> calculations = rowsOf(u"rsv2.dbf"_s);
    ASSERT_EQ(calculations.size(), 1);
    EXPECT_EQ(filled(calculations[0]),
              sorted(fields({{u"num_doc"_s, u"21"_s},
                             {u"year"_s, u"2011"_s},
                             {u"korr"_s, u"1"_s},
                             {u"kol_zl"_s, u"2"_s},
                             {u"kol_list"_s, u"1"_s},
                             {u"s_100_3"_s, u"100.25"_s},
                             {u"s_110_5"_s, u"110.5"_s},
                             {u"s_120_4"_s, u"120.5"_s},
                             {u"s_140_6"_s, u"140.75"_s},
                             {u"s_520_4"_s, u"520"_s}})
                     + signerFields()));
    const QList<Record> periods = rowsOf(u"rsv2p.dbf"_s);
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(filled(periods[0]),
              fields({{u"num_doc"_s, u"21"_s}, {u"d_beg"_s, u"2011-01-01"_s}, {u"d_end"_s, u"2011-06-30"_s}}));
    // The second period was built without an end date, so filled() shows its start alone, and no
    // warning was logged for the absent element.
    EXPECT_EQ(filled(periods[1]), fields({{u"num_doc"_s, u"21"_s}, {u"d_beg"_s, u"2011-09-01"_s}}));
    EXPECT_EQ(periods[1].value(u"d_end"_s), kNoDate);
    const QList<Record> members = rowsOf(u"rsv2zl.dbf"_s);
    ASSERT_EQ(members.size(), 2);
    // The fields that are the same for both members, taken from the constants in member(). The
    // joined list is sorted once more because the sums are added behind.
    const auto memberFields = [](const QString& family, const QString& snils,
                                 std::initializer_list<std::pair<QString, QString>> sums) {
        return sorted(fields({{u"num_doc"_s, u"21"_s},
                              {u"family"_s, family},
                              {u"name"_s, u"ИВАН"_s},
                              {u"father"_s, u"ИВАНОВИЧ"_s},
                              {u"snils"_s, snils},
                              {u"year_birth"_s, u"1970"_s},
                              {u"d_beg"_s, u"2011-01-01"_s},
                              {u"d_end"_s, u"2011-12-31"_s}})
                      + fields(sums));
    };
    EXPECT_EQ(filled(members[0]),
              memberFields(u"ГЛАВА"_s, u"112-233-445 95"_s,
                           {{u"sum_str"_s, u"100.5"_s}, {u"sum_nak"_s, u"20"_s}, {u"sum_ff"_s, u"3"_s}, {u"sum_tf"_s, u"4"_s}}));
    // The surname of 38 letters is cut to 35, and what follows the number, "ЛИШНЕЕ", is not
    // stored. Without sums in the packet the four sum fields are zero and so are not listed.
    EXPECT_EQ(filled(members[1]), memberFields(QString(35, u'Ч'), u"112-233-446 96"_s, {}));
    EXPECT_EQ(numberOf(u"num_rsv2"_s), u"21"_s);
    expectClosed();
}

// A date of section 2 that does not convert is one plain warning line and is stored blank.
TEST_F(CalculationLoaderTest, Rsv2WarnsOfABadDateOfSection2InOneLine)
{
    Element badMember = member(1, u"ГЛАВА"_s, u"112-233-445 95"_s);
    // 31 February has the right form but does not exist, while the period's end date below exists
    // but has the wrong form. Both must be refused, the period's first, as section 2.1 is read
    // before 2.2.
    badMember.set({u"ДатаНачалаПериода"_s}, u"31.02.2011"_s);
    EXPECT_EQ(loadRsv2(rsv2OfOneMember(badMember, u"2011-06-30"_s)),
              QStringList({u"|Предупреждение. Пустая или неверная ДатаКонцаПериода раздела 2.1 для 1 строки."_s,
                           u"|Предупреждение. Пустая или неверная ДатаНачалаПериода в разделе 2.2."_s,
                           u"|Информация. РСВ-2 загружена."_s}));
    EXPECT_EQ(base.column(u"rsv2p.dbf"_s, u"d_end"_s), QStringList{kNoDate});
    EXPECT_EQ(base.column(u"rsv2zl.dbf"_s, u"d_beg"_s), QStringList{kNoDate});
}

// A member's number is stored in one form whatever the packet's spelling, zeros as none; a
// number that is none refuses the calculation and writes nothing.
TEST_F(CalculationLoaderTest, Rsv2StoresAMembersNumberInOneForm)
{
    const struct {
        const char* name;
        QString given;
        QStringList log;
        // A list with one empty text means that the member was stored without a number; an empty
        // list means that nothing was stored at all.
        QStringList stored; // rsv2zl's snils, none when refused
    } cases[] = {
        {"digits alone", u"11223344595"_s, {u"|Информация. РСВ-2 загружена."_s}, {u"112-233-445 95"_s}},
        {"in groups", u"112 233 445 95"_s, {u"|Информация. РСВ-2 загружена."_s}, {u"112-233-445 95"_s}},
        {"zeros", u"000-000-000 00"_s, {u"|Информация. РСВ-2 загружена."_s}, {u""_s}},
        {"nine digits", u"112-233-445"_s,
         {u"|Ошибка. Страховой номер \"112-233-445\" не из 11 цифр: ГЛАВА ИВАН ИВАНОВИЧ. Документ не загружен."_s,
          u"|Информация. РСВ-2 пропущена."_s},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        EXPECT_EQ(loadRsv2(rsv2OfOneMember(member(1, u"ГЛАВА"_s, c.given), u"31.12.2011"_s)), c.log);
        EXPECT_EQ(base.column(u"rsv2zl.dbf"_s, u"snils"_s), c.stored);
        // Each packet has one member, so the number of stored members also tells how many
        // calculations to expect: one, or none where the number was refused. This proves that the
        // refusal leaves no calculation without its members.
        EXPECT_EQ(base.column(u"rsv2.dbf"_s, u"num_doc"_s).size(), c.stored.size());
    }
}

// Periods are the children between the two counts, members those after the members' count
// (the totals the export writes after them are none), each at most its count and only where
// present; a count that disagrees is warned once.
TEST_F(CalculationLoaderTest, Rsv2ReadsPeriodsAndMembersBetweenTheirCounts)
{
    struct Case {
        const char* name;
        std::optional<QString> periods; // КоличествоПериодов
        int periodChildren;
        QString members; // КоличествоЧленовФХ
        int memberChildren;
        bool totals; // the export's totals after the members
        QStringList warnings;
        int periodRows;
        QStringList families;
    };
    // The counts limit what is read, as with the workers of RSV-1: one member counted and two
    // present stores "А" without a warning, three counted and two present stores both and warns
    // once. "x" and "2,0" cannot be read, so neither periods nor members are stored, though one
    // period and two members are there. An absent period count gives no warning.
    const Case cases[] = {
        {"as the export writes it", u"2"_s, 2, u"2"_s, 2, true, {}, 2, {u"А"_s, u"Б"_s}},
        {"without КоличествоПериодов", std::nullopt, 0, u"2"_s, 2, true, {}, 0, {u"А"_s, u"Б"_s}},
        {"two periods counted, one present", u"2"_s, 1, u"2"_s, 2, true, {kPeriodsWarning}, 1, {u"А"_s, u"Б"_s}},
        {"three members counted, two present", u"1"_s, 1, u"3"_s, 2, false, {kMembersWarning}, 1, {u"А"_s, u"Б"_s}},
        {"three members counted, two present and their totals", u"1"_s, 1, u"3"_s, 2, true, {kMembersWarning}, 1,
         {u"А"_s, u"Б"_s}},
        {"one member counted, two present", u"1"_s, 1, u"1"_s, 2, true, {}, 1, {u"А"_s}},
        {"counts that are no whole numbers", u"x"_s, 1, u"2,0"_s, 2, true,
         {kPeriodsWarning, kMembersWarning}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        Element section(kSection2);
        if (c.periods)
            section.set({u"КоличествоПериодов"_s}, *c.periods);
        // The index forms the month: 1 gives 01.01.2011 to 28.01.2011, 2 gives 01.02.2011 to
        // 28.02.2011. Ending on the 28th keeps the date valid in February, and the fixed zero
        // before the index limits it to one digit.
        for (int i = 1; i <= c.periodChildren; ++i)
            section.add(period(i, u"01.0%1.2011"_s.arg(i), u"28.0%1.2011"_s.arg(i)));
        section.set({u"КоличествоЧленовФХ"_s}, c.members);
        const QStringList names = {u"А"_s, u"Б"_s};
        // Both members have the same insurance number, so the surname is what identifies the
        // stored row.
        for (int i = 0; i < c.memberChildren; ++i)
            section.add(member(i + 1, names[i], u"112-233-445 95"_s));
        if (c.totals)
            section.raw(memberTotals());
        Element calculation = rsv2Head();
        calculation.add(section);
        EXPECT_EQ(loadRsv2(calculation), c.warnings + QStringList{u"|Информация. РСВ-2 загружена."_s});
        EXPECT_EQ(rowsOf(u"rsv2p.dbf"_s).size(), c.periodRows);
        EXPECT_EQ(base.column(u"rsv2zl.dbf"_s, u"family"_s), c.families);
    }
}

// ---- RV-3 ---------------------------------------------------------------------------------

const QString kRv3Settlement = u"РасчетПоНачисленнымИуплаченнымВзносам"_s;
const QString kRv3Base = u"РасчетБазыДляНачисленияВзносовПоДополнительномуТарифу"_s;
const QString kRv3Debt = u"СведенияОзадолженностиПоВзносамПоДополнительномуТарифуПоСостояниюНа31.12.2009"_s;

QStringList rv3Sum(const QStringList& row)
{
    return QStringList{kRv3Settlement} + row + QStringList{u"СуммаВзноса"_s};
}

TEST_F(CalculationLoaderTest, Rv3LoadsEveryValue)
{
    const QString charged = u"НачисленоСначалаРасчетногоПериода"_s;
    const QString paid = u"УплаченоСначалаРасчетногоПериода"_s;
    // The tariff is given with three characters and expected as "01", since the field has two
    // places.
    Element c = rv3Head(u"015"_s);
    // Where it can, a sum equals its line number, so 112 belongs in s_112_3. The fractions on the
    // first and the last line show that the cents are kept.
    const std::pair<QStringList, QString> sums[] = {
        {{u"ОстатокВзносовНаНачалоРасчетногоПериода"_s}, u"100.5"_s},
        {{charged, u"ВсегоСначалаРасчетногоПериода"_s}, u"110"_s},
        {{charged, u"ПоследниеТриМесяца1"_s}, u"111"_s},
        {{charged, u"ПоследниеТриМесяца2"_s}, u"112"_s},
        {{charged, u"ПоследниеТриМесяца3"_s}, u"113"_s},
        {{u"ДоначисленоСначалаРасчетногоПериода"_s}, u"120"_s},
        {{paid, u"ВсегоСначалаРасчетногоПериода"_s}, u"140"_s},
        {{paid, u"ПоследниеТриМесяца1"_s}, u"141"_s},
        {{paid, u"ПоследниеТриМесяца2"_s}, u"142"_s},
        {{paid, u"ПоследниеТриМесяца3"_s}, u"143.25"_s},
    };
    for (const auto& [row, value] : sums)
        c.set(rv3Sum(row), value);
    c.set({kRv3Base, u"СуммаВсегоСначалаРасчетногоПериода"_s}, u"2003"_s)
        .set({kRv3Base, u"СуммаПоследние1месяц"_s}, u"2004"_s)
        .set({kRv3Base, u"СуммаПоследние2месяц"_s}, u"2005"_s)
        .set({kRv3Base, u"СуммаПоследние3месяц"_s}, u"2006"_s)
        .set({kRv3Debt, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, u"СуммаВзноса"_s}, u"510"_s)
        .set({kRv3Debt, u"УплаченоВотчетномПериоде"_s, u"СуммаВзноса"_s}, u"520"_s);
    addSigner(c);

    EXPECT_EQ(loadRv3(c), QStringList{u"|Информация. РСВ-3 загружена."_s});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{kDone});
    const QList<Record> rows = rowsOf(u"rv3.dbf"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(filled(rows[0]),
              sorted(fields({{u"num_doc"_s, u"31"_s},  {u"year"_s, u"2011"_s},    {u"period"_s, u"6"_s},
                             {u"tarif"_s, u"01"_s},    {u"kol_zl"_s, u"4"_s},      {u"kol_list"_s, u"1"_s},
                             {u"s_100_3"_s, u"100.5"_s}, {u"s_110_3"_s, u"110"_s}, {u"s_111_3"_s, u"111"_s},
                             {u"s_112_3"_s, u"112"_s}, {u"s_113_3"_s, u"113"_s},   {u"s_120_3"_s, u"120"_s},
                             {u"s_140_3"_s, u"140"_s}, {u"s_141_3"_s, u"141"_s},   {u"s_142_3"_s, u"142"_s},
                             {u"s_143_3"_s, u"143.25"_s}, {u"s_200_3"_s, u"2003"_s}, {u"s_200_4"_s, u"2004"_s},
                             {u"s_200_5"_s, u"2005"_s}, {u"s_200_6"_s, u"2006"_s}, {u"s_510_3"_s, u"510"_s},
                             {u"s_520_3"_s, u"520"_s}})
                     + signerFields()));
    EXPECT_EQ(numberOf(u"num_rv3"_s), u"31"_s);
    expectClosed();
}

// The texts of the failed values in the order of reading; line 100's begins its "Cумма" with a
// Latin C. Absent dates are the zero date.
TEST_F(CalculationLoaderTest, Rv3WarnsWithTheTextsOfItsLines)
{
    Element c = rv3Head();
    // Each value fails in its own way: a word for a count, a decimal comma, an empty sum, two
    // signs, two decimal points, and a day that does not exist. The completion date is left out
    // altogether and gives no warning.
    c.set({u"КоличествоЗЛ"_s}, u"четыре"_s)
        .set(rv3Sum({u"ОстатокВзносовНаНачалоРасчетногоПериода"_s}), u"1,5"_s)
        .set(rv3Sum({u"НачисленоСначалаРасчетногоПериода"_s, u"ПоследниеТриМесяца1"_s}), QString())
        .set({kRv3Base, u"СуммаПоследние2месяц"_s}, u"+-1"_s)
        .set({kRv3Debt, u"УплаченоВотчетномПериоде"_s, u"СуммаВзноса"_s}, u"1.2.3"_s)
        .set({u"ДокументПодтверждающийПолномочияПредставителя"_s, u"ДатаВыдачи"_s}, u"31.02.2011"_s);
    EXPECT_EQ(loadRv3(c), QStringList({
                              u"|Предупреждение. Неправильное Количество застрахованных лиц."_s,
                              u"|Предупреждение. Неправильная Cумма взноса строки 100."_s,
                              u"|Предупреждение. Неправильная Сумма взноса строки 111."_s,
                              u"|Предупреждение. Неправильная СуммаПоследние2месяц строки 200."_s,
                              u"|Предупреждение. Неправильная Сумма взноса строки 520."_s,
                              u"|Предупреждение. Неправильная ДатаВыдачи."_s,
                              u"|Информация. РСВ-3 загружена."_s,
                          }));
    // The Latin letter, not the Cyrillic one.
    EXPECT_TRUE(log.lines()[1].contains(u"Неправильная C"_s));
    const Record row = rowsOf(u"rv3.dbf"_s).value(0);
    // None of the failed values may appear. What remains is the key, the number 31, the sheet
    // count and the "ПРОЧЕЕ" a calculation gets without a named document.
    EXPECT_EQ(filled(row), fields({{u"num_doc"_s, u"31"_s},
                                   {u"year"_s, u"2011"_s},
                                   {u"period"_s, u"6"_s},
                                   {u"tarif"_s, u"01"_s},
                                   {u"kol_list"_s, u"1"_s},
                                   {u"tip_dok"_s, u"ПРОЧЕЕ"_s}}));
    EXPECT_EQ(row.value(u"d_vid"_s), kNoDate);
    EXPECT_EQ(row.value(u"d_zapol"_s), kNoDate);
}

// ---- the signer ---------------------------------------------------------------------------

// The document's name is its code only when it is one of the 21 codes letter for letter and
// blank for blank; anything else is "ПРОЧЕЕ" with the name.
TEST_F(CalculationLoaderTest, TheDocumentCodesAreComparedExactly)
{
    const QStringList codes = {
        u"ВИД НА ЖИТЕЛЬ"_s,  u"ВОЕН БИЛЕТ ОЗ"_s,  u"ВОЕННЫЙ БИЛЕТ"_s,  u"ВРЕМ БЕЗ ГРАЖД"_s, u"ВРЕМ УБЕЖ"_s,
        u"ВРЕМ УДОСТ"_s,     u"ДИППАСПОРТ РФ"_s,  u"ЗГПАСПОРТ"_s,      u"ЗГПАСПОРТ РФ"_s,   u"ИНПАСПОРТ"_s,
        u"ПАСПОРТ"_s,        u"ПАСПОРТ МОРФЛТ"_s, u"ПАСПОРТ МОРЯКА"_s, u"ПАСПОРТ РОССИИ"_s, u"СВИД БЕЖЕНЦА"_s,
        u"СВИД О РОЖД"_s,    u"СВИД О РОЖД ИН"_s, u"СПРАВКА ОБ ОСВ"_s, u"УДОС ОФИЦЕРА"_s,   u"УДОСТ БЕЖЕНЦА"_s,
        u"УДОСТ ОФИЦЕРА"_s};
    // The name given in the packet, and the two fields expected from it: the code, and the free
    // name, which is empty when the name was itself a code.
    struct Case {
        std::optional<QString> name;
        QString tipDok;
        QString naimenDok;
    };
    QList<Case> cases;
    for (const QString& code : codes)
        cases.append({code, code, QString()});
    // Near misses of a known code: another case, a blank behind, a blank in front, a doubled blank
    // inside. All are expected as "ПРОЧЕЕ" with the name kept, so the comparison may not trim or
    // fold case.
    cases.append({u"паспорт"_s, u"ПРОЧЕЕ"_s, u"паспорт"_s});
    cases.append({u"ПАСПОРТ "_s, u"ПРОЧЕЕ"_s, u"ПАСПОРТ"_s}); // the table drops the blank it keeps after the name
    cases.append({u" ПАСПОРТ"_s, u"ПРОЧЕЕ"_s, u" ПАСПОРТ"_s});
    cases.append({u"ВРЕМ  УДОСТ"_s, u"ПРОЧЕЕ"_s, u"ВРЕМ  УДОСТ"_s});
    cases.append({QString(), u"ПРОЧЕЕ"_s, QString()});
    cases.append({std::nullopt, u"ПРОЧЕЕ"_s, QString()});
    // Guards the list in this test: a code lost while editing would otherwise go unnoticed, since
    // the loop tests whatever is there.
    ASSERT_EQ(codes.size(), 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or(u"<absent>"_s).toStdString());
        // The base is not emptied between the cases. All packets share one key, so each replaces
        // the row of the last, and an empty name must also wipe out the name stored before it.
        Element calculation = rv3Head();
        if (c.name)
            calculation.set({u"ДокументПодтверждающийПолномочияПредставителя"_s, u"НаименованиеУдостоверяющего"_s},
                            *c.name);
        EXPECT_EQ(loadRv3(calculation), QStringList{u"|Информация. РСВ-3 загружена."_s});
        const QList<Record> rows = rowsOf(u"rv3.dbf"_s);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(u"tip_dok"_s), c.tipDok);
        EXPECT_EQ(rows[0].value(u"naimen_dok"_s), c.naimenDok);
    }
}

// ---- the frame, kind by kind ----------------------------------------------------------------

struct CalculationKind {
    // Also the suffix of the generated test's name, so it must be unique and may hold letters,
    // digits and underscores alone.
    const char* name;
    LoaderRun run;
    // The element the refusal message must name when it is not found in the packet.
    QString element;
    QString table;
    // Empty for RV-3; the loops over the child tables then check nothing for it.
    QStringList children;
    QString counter;
    QString word;
    // In the same order as keyValues, with the correction last: storeCalculations() changes the
    // last value to get a second calculation of another key.
    QStringList keyFields;
    QVariantList keyValues; // those of `packet()`, correction 0
    std::function<Element()> packet; // one child row in each child table, КоличествоЛистовПриложения 1
};

// GoogleTest finds this function through the type's namespace and uses it in failure messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const CalculationKind& kind, std::ostream* os)
{
    *os << kind.name;
}

Element rsv1Packet()
{
    Element c = rsv1Head();
    // Overwrites the head's 3 sheets with 1, so that the frame tests can expect the same sheet
    // count of every kind. One tariff table and one worker give one row in each child table, as
    // the packet member promises.
    c.set({u"КоличествоЛистовПриложения"_s}, u"1"_s)
        .add(tariffTable(u"01"_s, {}))
        .set(kWorkerRows + QStringList{kWorkerCount}, u"1"_s)
        .add(kWorkerRows, worker(1, u"А"_s, u"Б"_s));
    return c;
}

Element rsv2Packet()
{
    return rsv2OfOneMember(member(1, u"А"_s, u"112-233-445 95"_s), u"31.12.2011"_s);
}

// Initialised from the names defined further up in this file. RV-3 needs a lambda because rv3Head
// takes a parameter with a default, and a default is lost when the function is stored as a
// callable without arguments.
const CalculationKind kKinds[] = {
    {"rsv1", runOf<Rsv1Loader>(), kRsv1, u"rsv1.dbf"_s, {u"rsv1ras.dbf"_s, u"rsv1zl.dbf"_s}, u"num_rsv1"_s,
     u"РСВ-1"_s, {u"year"_s, u"period"_s, u"tarif"_s, u"korr"_s}, {2011, 6, u"01"_s, 0}, rsv1Packet},
    {"rsv2", runOf<Rsv2Loader>(), kRsv2, u"rsv2.dbf"_s, {u"rsv2p.dbf"_s, u"rsv2zl.dbf"_s}, u"num_rsv2"_s,
     u"РСВ-2"_s, {u"year"_s, u"korr"_s}, {2011, 0}, rsv2Packet},
    {"rv3", runOf<Rv3Loader>(), kRv3, u"rv3.dbf"_s, {}, u"num_rv3"_s, u"РСВ-3"_s,
     {u"year"_s, u"period"_s, u"tarif"_s, u"korr"_s}, {2011, 6, u"01"_s, 0}, [] { return rv3Head(); }},
};

// Runs the tests below once for each entry of kKinds; the kind at hand comes from GetParam().
class CalculationFrameTest : public CalculationLoaderTest, public ::testing::WithParamInterface<CalculationKind> {
protected:
    // Calculation 5 of the packet's key, marked, with a sum the packet lacks; calculation 6 of
    // correction 1; child rows of 5, 6 and 5 in that order.
    void storeCalculations() const
    {
        const CalculationKind& kind = GetParam();
        QVariantList other = kind.keyValues;
        // The correction is the last key value. Setting it to 1 gives calculation 6 a different
        // key, so it must survive whatever is done to calculation 5.
        other.last() = 1;
        const QStringList fields = QStringList{u"num_doc"_s, u"check"_s, u"kol_list"_s, u"s_100_3"_s} + kind.keyFields;
        base.fill(kind.table, fields,
                  {QVariantList{5, true, 9, 77.0} + kind.keyValues, QVariantList{6, false, 8, 66.0} + other});
        // The rows of 5 lie on both sides of the row of 6, so a replacement that removed a single
        // row, or one unbroken block, would leave something behind.
        for (const QString& child : kind.children)
            base.fill(child, {u"num_doc"_s}, {{5}, {6}, {5}});
    }

    QStringList run(ImportOption option, bool withDetails = false, bool inPacket = true, const QString& more = {})
    {
        Element packet = GetParam().packet();
        // The extra text goes behind the packet's own elements; the default adds nothing.
        packet.raw(more);
        return load(GetParam().run, packet, option, withDetails, inPacket);
    }

    QString loadedLine() const { return u"|Информация. "_s + GetParam().word + u" загружена."_s; }
    QString counter() const { return numberOf(GetParam().counter); }
    QStringList column(const QString& field) const { return base.column(GetParam().table, field); }
};

// A calculation new to the base takes the next number, unmarked, with its child rows.
TEST_P(CalculationFrameTest, ANewCalculationTakesTheNextNumber)
{
    const CalculationKind& kind = GetParam();
    const QString before = counter();
    // Worked out from the counter found rather than written as a literal, because it starts at 10,
    // 20 or 30 depending on the kind.
    const QString next = QString::number(before.toInt() + 1);
    EXPECT_EQ(run(ImportOption::Replace), QStringList{loadedLine()});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{kDone});
    EXPECT_EQ(counter(), next);
    EXPECT_EQ(column(u"num_doc"_s), QStringList{next});
    EXPECT_EQ(column(u"check"_s), QStringList{u"false"_s});
    // One row in each child table, holding the new number, is what ties the children to the
    // calculation.
    for (const QString& child : kind.children)
        EXPECT_EQ(base.column(child, u"num_doc"_s), QStringList{next}) << child.toStdString();
    expectClosed();
}

// Replace rewrites the first calculation of the key in place, keeping its number and mark,
// zeroing what the packet lacks, and gives it exactly the packet's child rows; the counter
// stays. Skip changes no table and still ends with the end message, without the loaded count.
TEST_P(CalculationFrameTest, ReplaceRewritesInPlaceAndSkipTouchesNothing)
{
    const CalculationKind& kind = GetParam();
    storeCalculations();
    const QString counterBefore = counter();
    EXPECT_EQ(run(ImportOption::Replace), QStringList{loadedLine()});
    EXPECT_EQ(screen.loaded, QList<int>{1});
    EXPECT_EQ(screen.told, QStringList{kDone});
    EXPECT_EQ(column(u"num_doc"_s), QStringList({u"5"_s, u"6"_s}));
    EXPECT_EQ(column(u"check"_s), QStringList({u"true"_s, u"false"_s}));
    EXPECT_EQ(column(u"kol_list"_s), QStringList({u"1"_s, u"8"_s}));
    EXPECT_EQ(column(u"s_100_3"_s), QStringList({u"0"_s, u"66"_s}));
    for (const QString& child : kind.children)
        EXPECT_EQ(base.column(child, u"num_doc"_s), QStringList({u"6"_s, u"5"_s})) << child.toStdString();
    EXPECT_EQ(counter(), counterBefore);
    expectClosed();

    // Taken after the replacement, so the skip that follows meets a calculation of its own key and
    // has something it could have changed.
    const QList<QByteArray> files = allFiles();
    EXPECT_EQ(run(ImportOption::Skip), QStringList{u"|Информация. "_s + kind.word + u" пропущена."_s});
    EXPECT_EQ(screen.loaded, QList<int>{});
    EXPECT_EQ(screen.told, QStringList{kDone});
    EXPECT_EQ(screen.logShown, 1);
    // Compared inside EXPECT_TRUE, so a failure prints the short message and not the bytes of
    // whole tables.
    EXPECT_TRUE(allFiles() == files) << "a skip changed a table";
    expectClosed();
}

// A packet without the calculation element, outside the packet or of another name, is refused
// with the box alone: nothing is read, written or numbered, not even the employer's details,
// and the tables are closed.
TEST_P(CalculationFrameTest, AMissingCalculationElementWritesNothing)
{
    const CalculationKind& kind = GetParam();
    storeCalculations();
    setRekviz({{u"Reg_num"_s, u"087-999-000001"_s}});
    const QStringList rekvizBefore = rekviz();
    const QList<QByteArray> files = allFiles();
    Element other(u"РАСЧЕТ_ИНОЙ"_s);
    // The same content under a foreign name, so the name alone can be the reason for the refusal.
    other.raw(kind.packet().content());
    const struct {
        const char* name;
        Element calculation;
        bool inPacket;
    } cases[] = {{"outside the packet", kind.packet(), false}, {"of another name", other, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(kind.run, c.calculation, ImportOption::Replace, true, c.inPacket), QStringList());
        // The message must name the element the loader looks for, also in the second case, where
        // load() passes the foreign name in the run. The log stays empty, as the box is the sole
        // sign of the refusal.
        EXPECT_EQ(screen.told, QStringList{u"Нарушена структура файла!\rНе обнаружен тэг\r"_s + kind.element
                                           + u"\rОбработка прекращена."_s});
        EXPECT_EQ(screen.loaded, QList<int>{});
        EXPECT_EQ(screen.logShown, 1);
        EXPECT_TRUE(allFiles() == files);
        EXPECT_EQ(rekviz(), rekvizBefore);
        expectClosed();
    }
}

// With the details asked for, the keys are written before the lookup, so a skipped calculation
// writes them too; the keys the packet lacks are kept. Without, [Rekviz] is not touched.
TEST_P(CalculationFrameTest, TheDetailsAreWrittenEvenWhenTheCalculationIsSkipped)
{
    // A calculation with the packet's key must exist, or Skip would have nothing to skip and the
    // packet would be stored as new.
    storeCalculations();
    setRekviz({{u"Reg_num"_s, u"087-999-000001"_s},
               {u"Name"_s, u"ООО ПРЕЖНЕЕ"_s},
               {u"NameK"_s, u"ПРЕЖНЕЕ"_s},
               {u"INN"_s, u"5269999999"_s},
               {u"KPP"_s, u"526999999"_s},
               {u"OKPO"_s, u"11111111"_s}});
    const QStringList before = rekviz();
    // The bytes of the INI before the run, read at once by a lambda called on the spot. Bytes are
    // compared rather than keys, so a change outside the employer keys would show as well.
    const QByteArray file = [&] {
        QFile f(details.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    run(ImportOption::Skip);
    QFile after(details.fileName());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), file) << "details written while not asked for";

    const QList<QByteArray> files = allFiles();
    // Now the details are asked for and the packet carries an INN. The calculation is still
    // skipped and no table changes, but the INN must be written, with the other stored keys kept.
    EXPECT_EQ(run(ImportOption::Skip, true, true, el(u"ИНН"_s, u"5260000001"_s)),
              QStringList{u"|Информация. "_s + GetParam().word + u" пропущена."_s});
    EXPECT_TRUE(allFiles() == files);
    EXPECT_EQ(rekviz(), rekvizWith(before, {{u"INN"_s, u"5260000001"_s}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CalculationFrameTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<CalculationKind>& info) {
                             // Turns each kind's name into the test's suffix, so a failure names
                             // rsv1, rsv2 or rv3 instead of an index.
                             return std::string(info.param.name);
                         });

// ---- the employer's details -----------------------------------------------------------------

QString place(const QString& element, const QString& name, const QString& abbreviation)
{
    QString content;
    // The test is for null and not for empty: passing {} leaves the part out. Region and district
    // are passed with stray blanks in the abbreviation, "ОБЛ " and " Р-Н", and expected without
    // them.
    if (!name.isNull())
        content += el(u"ГеографическоеНазвание"_s, name);
    if (!abbreviation.isNull())
        content += el(u"Сокращение"_s, abbreviation);
    return el(element, content);
}

QString house(const QString& element, const QString& abbreviation, const QString& number)
{
    // As in place(), {} leaves a part out, but here the abbreviation comes first. The results
    // expected are "Д" and 12 as "Д.12", "КВ." and 5 as "КВ.5" without a second dot, and no
    // abbreviation with 2 as plain "2".
    QString content;
    if (!abbreviation.isNull())
        content += el(u"Сокращение"_s, abbreviation);
    if (!number.isNull())
        content += el(u"Номер"_s, number);
    return el(element, content);
}

// Text for raw(), with no element around it, so it can be joined with other pieces. In the case
// with both payers it comes before kEntrepreneur, and of the two INN elements the first is the one
// expected.
const QString kOrganisation = el(u"РегистрационныйНомерПФР"_s, u"087-001-000123"_s)
                              + el(u"НаименованиеОрганизации"_s, u"ООО \"ВОЛГА\""_s)
                              + el(u"ИНН"_s, u"5260000001"_s) + el(u"КПП"_s, u"526001001"_s)
                              + el(u"ОГРН"_s, u"1025200000001"_s);
const QString kEntrepreneur = el(u"ФИОфизическогоЛица"_s, el(u"Фамилия"_s, u"СИДОРОВ"_s) + el(u"Имя"_s, u"СИДОР"_s)
                                                              + el(u"Отчество"_s, u"СИДОРОВИЧ"_s))
                              + el(u"ИНН"_s, u"526000000011"_s) + el(u"ОГРНИП"_s, u"304526000000012"_s);

// What a calculation writes into [Rekviz] with the box ticked, over stored keys: each element
// present and nothing else, the stored short name kept, an organisation's INN without the
// packet's two padding zeros, the payer's name under either element, the entrepreneur's kind
// winning over the organisation's; names found in any case; the address and house rules.
TEST_F(CalculationLoaderTest, TheDetailsOfTheCalculationGoIntoRekviz)
{
    // Puts the section back to the same stored keys. It is called once to record the state before
    // and again for every case, since each load writes into the same INI.
    const auto former = [&] {
        ASSERT_TRUE(details.eraseSection(kRekvizSection));
        setRekviz({{u"Tip"_s, u"2"_s},
                   {u"Reg_num"_s, u"087-999-000001"_s},
                   {u"Name"_s, u"ООО ПРЕЖНЕЕ"_s},
                   {u"NameK"_s, u"ПРЕЖНЕЕ"_s},
                   {u"INN"_s, u"5269999999"_s},
                   {u"KPP"_s, u"526999999"_s},
                   {u"Family_pred"_s, u"ПРЕЖНИЙ"_s},
                   {u"OKPO"_s, u"11111111"_s},
                   {u"Tel"_s, u"000"_s},
                   {u"Dom"_s, u"Д.1"_s},
                   {u"Flat"_s, u"КВ.1"_s}});
    };
    former();
    const QStringList before = rekviz();
    struct Case {
        const char* name;
        QString details;
        // Each expectation is the stored state with the named changes, so a key that is not named
        // must keep its old value. For the organisation this is how the short name "ПРЕЖНЕЕ" is
        // shown to survive.
        QStringList rekviz;
    };
    // A twelve-digit INN starting with 00 loses the two zeros, 005260000001 becoming 5260000001,
    // while an INN and a registration number made of zeros change nothing. An element present but
    // empty is written as an empty value: the payer without a patronymic clears Father_pred, and a
    // settlement without name and abbreviation gives an empty Punkt. A house with an abbreviation
    // but no number reads "ВЛД.", and a blank abbreviation counts as none. In the lower-case and
    // the last case the house stands directly in the address, without the Russian address element
    // between.
    const Case cases[] = {
        {"an organisation", kOrganisation,
         rekvizWith(before, {{u"Tip"_s, u"1"_s},
                             {u"Reg_num"_s, u"087-001-000123"_s},
                             {u"Name"_s, u"ООО \"ВОЛГА\""_s},
                             {u"INN"_s, u"5260000001"_s},
                             {u"KPP"_s, u"526001001"_s},
                             {u"OGRN"_s, u"1025200000001"_s}})},
        {"an entrepreneur", kEntrepreneur,
         rekvizWith(before, {{u"Tip"_s, u"2"_s},
                              {u"Family_pred"_s, u"СИДОРОВ"_s},
                              {u"Name_pred"_s, u"СИДОР"_s},
                              {u"Father_pred"_s, u"СИДОРОВИЧ"_s},
                              {u"INN"_s, u"526000000011"_s},
                              {u"OGRNIP"_s, u"304526000000012"_s}})},
        {"both", kOrganisation + kEntrepreneur,
         rekvizWith(before, {{u"Tip"_s, u"2"_s},
                             {u"Reg_num"_s, u"087-001-000123"_s},
                             {u"Name"_s, u"ООО \"ВОЛГА\""_s},
                             {u"INN"_s, u"5260000001"_s},
                             {u"KPP"_s, u"526001001"_s},
                             {u"OGRN"_s, u"1025200000001"_s},
                             {u"Family_pred"_s, u"СИДОРОВ"_s},
                             {u"Name_pred"_s, u"СИДОР"_s},
                             {u"Father_pred"_s, u"СИДОРОВИЧ"_s},
                             {u"OGRNIP"_s, u"304526000000012"_s}})},
        {"an organisation's INN as a packet pads it", el(u"ИНН"_s, u"005260000001"_s),
         rekvizWith(before, {{u"INN"_s, u"5260000001"_s}})},
        {"an INN and a registration number of zeros, as an entrepreneur's export writes them",
         el(u"РегистрационныйНомерПФР"_s, u"000-000-000000"_s) + el(u"ИНН"_s, u"000000000000"_s), before},
        {"the payer of RSV-2",
         el(u"ФИОплательщика"_s, el(u"Фамилия"_s, u"СИДОРОВ"_s) + el(u"Имя"_s, u"СИДОР"_s) + el(u"Отчество"_s, QString())),
         rekvizWith(before, {{u"Tip"_s, u"2"_s},
                             {u"Family_pred"_s, u"СИДОРОВ"_s},
                             {u"Name_pred"_s, u"СИДОР"_s},
                             {u"Father_pred"_s, QString()}})},
        {"none", QString(), before},
        {"the codes", el(u"РегистрационныйНомерТФОМС"_s, u"52000123"_s) + el(u"КодПоОКАТО"_s, u"22401000000"_s)
                          + el(u"КодПоОКВЭД"_s, u"01.11"_s) + el(u"КодПоОКПО"_s, u"12345678"_s)
                          + el(u"КодПоОКОПФ"_s, u"65"_s) + el(u"КодПоОКФС"_s, u"16"_s)
                          + el(u"Телефон"_s, u"(831) 123-45-67"_s),
         rekvizWith(before, {{u"TFOMS"_s, u"52000123"_s},
                              {u"OKATO"_s, u"22401000000"_s},
                              {u"OKVED"_s, u"01.11"_s},
                              {u"OKPO"_s, u"12345678"_s},
                              {u"OKOPF"_s, u"65"_s},
                              {u"OKFS"_s, u"16"_s},
                              {u"Tel"_s, u"(831) 123-45-67"_s}})},
        {"names in lower case",
         el(u"инн"_s, u"5260000001"_s) + el(u"наименованиеорганизации"_s, u"ООО ВОЛГА"_s)
             + el(u"адресрегистрации"_s, el(u"дом"_s, el(u"номер"_s, u"7"_s))),
         rekvizWith(before, {{u"Tip"_s, u"1"_s},
                              {u"Name"_s, u"ООО ВОЛГА"_s},
                              {u"INN"_s, u"5260000001"_s},
                              {u"Dom"_s, u"7"_s}})},
        {"an address",
         el(u"АдресРегистрации"_s,
            el(u"ТипАдреса"_s, u"РОССИЙСКИЙ"_s) + el(u"Индекс"_s, u"603000"_s)
                + el(u"РоссийскийАдрес"_s,
                     place(u"Регион"_s, u"НИЖЕГОРОДСКАЯ"_s, u"ОБЛ "_s) + place(u"Район"_s, {}, u" Р-Н"_s)
                         + place(u"Город"_s, u"НИЖНИЙ НОВГОРОД"_s, {}) + place(u"НаселенныйПункт"_s, {}, {})
                         + place(u"Улица"_s, u"ЛЕНИНА"_s, u"УЛ"_s) + house(u"Дом"_s, u"Д"_s, u"12"_s)
                         + house(u"Корпус"_s, {}, u"2"_s) + house(u"Квартира"_s, u"КВ."_s, u"5"_s))),
         rekvizWith(before, {{u"Index"_s, u"603000"_s},
                              {u"Region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s},
                              {u"Rayon"_s, u"Р-Н"_s},
                              {u"Gorod"_s, u"НИЖНИЙ НОВГОРОД"_s},
                              {u"Punkt"_s, QString()},
                              {u"Street"_s, u"ЛЕНИНА УЛ"_s},
                              {u"Dom"_s, u"Д.12"_s},
                              {u"Korp"_s, u"2"_s},
                              {u"Flat"_s, u"КВ.5"_s}})},
        {"houses without a number or with a blank abbreviation",
         el(u"АдресРегистрации"_s, house(u"Дом"_s, u"ВЛД"_s, {}) + house(u"Корпус"_s, u" "_s, u"3"_s)
                                       + house(u"Квартира"_s, {}, {})),
         rekvizWith(before, {{u"Dom"_s, u"ВЛД."_s}, {u"Korp"_s, u"3"_s}, {u"Flat"_s, QString()}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the tables and the INI are put back, so no case depends on the one before it.
        fresh();
        former();
        Element calculation = rv3Head();
        calculation.raw(c.details);
        EXPECT_EQ(load(runOf<Rv3Loader>(), calculation, ImportOption::Replace, true),
                  QStringList{u"|Информация. РСВ-3 загружена."_s});
        EXPECT_EQ(screen.told, QStringList{kDone});
        EXPECT_EQ(rekviz(), c.rekviz);
    }
}

// Another employer's calculation, the user having accepted it, takes the details whole: every
// employer key it does not carry is removed, the log naming those that read otherwise now (not
// Regress, which held its default); a key that is no employer's stays.
TEST_F(CalculationLoaderTest, AnotherEmployersCalculationClearsTheKeysItLacks)
{
    // The keys fall into four groups: those the packet replaces (Tip, Reg_num, INN), those it
    // lacks (Family_pred, OKPO, Flat), Regress, which is removed without being named in the log,
    // and Zametka, which is not an employer key.
    setRekviz({{u"Tip"_s, u"2"_s},
               {u"Reg_num"_s, u"087-999-000001"_s},
               {u"NameK"_s, u"ПРЕЖНЕЕ"_s},
               {u"INN"_s, u"5269999999"_s},
               {u"Family_pred"_s, u"ПРЕЖНИЙ"_s},
               {u"OKPO"_s, u"11111111"_s},
               {u"Regress"_s, u"Р"_s},
               {u"Flat"_s, u"КВ.1"_s},
               {u"Zametka"_s, u"СВОЯ"_s}});
    // Must be set before load(), which copies it into the run.
    detailsOwner = DetailsOwner::AnotherEmployer;
    Element calculation = rv3Head();
    calculation.raw(kOrganisation);
    EXPECT_EQ(load(runOf<Rv3Loader>(), calculation, ImportOption::Replace, true),
              QStringList({u"|Информация. Реквизиты прежнего страхователя, которых нет в пачке, очищены: "
                           u"Family_pred, OKPO, Flat."_s,
                           u"|Информация. РСВ-3 загружена."_s}));
    QStringList cleared;
    for (const QString& key : employerKeys())
        cleared << key + u"=<none>"_s;
    // Starts from a state in which no key exists and adds what the packet brings. The short name
    // is among them: the former one is removed, and the full name takes its place.
    EXPECT_EQ(rekviz(), rekvizWith(cleared, {{u"Tip"_s, u"1"_s},
                                             {u"Reg_num"_s, u"087-001-000123"_s},
                                             {u"Name"_s, u"ООО \"ВОЛГА\""_s},
                                             {u"NameK"_s, u"ООО \"ВОЛГА\""_s},
                                             {u"INN"_s, u"5260000001"_s},
                                             {u"KPP"_s, u"526001001"_s},
                                             {u"OGRN"_s, u"1025200000001"_s}}));
    // Read on its own, as rekviz() covers the employer keys alone and would not show whether this
    // key was lost.
    EXPECT_EQ(details.readString(kRekvizSection, u"Zametka"_s, u"<none>"_s), u"СВОЯ"_s);
}

// A base without a short name takes the full name for it, as no calculation carries one.
TEST_F(CalculationLoaderTest, TheFullNameStandsInForAMissingShortName)
{
    for (const QString& stored : {QString(), u"<none>"_s}) {
        SCOPED_TRACE(stored.toStdString());
        fresh();
        // The INI lasts for the whole test, so the short name written by the first pass has to be
        // erased before the second.
        ASSERT_TRUE(details.eraseSection(kRekvizSection));
        if (stored != u"<none>"_s)
            setRekviz({{u"NameK"_s, stored}});
        Element calculation = rv3Head();
        calculation.raw(kOrganisation);
        EXPECT_EQ(load(runOf<Rv3Loader>(), calculation, ImportOption::Replace, true),
                  QStringList{u"|Информация. РСВ-3 загружена."_s});
        EXPECT_EQ(details.readString(kRekvizSection, u"NameK"_s, u"<none>"_s), u"ООО \"ВОЛГА\""_s);
    }
}

} // namespace
} // namespace vorn::test::calculation_loaders_test

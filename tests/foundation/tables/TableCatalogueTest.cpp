/*
 * Checks the table catalogue from its text format up to the templates built from it. One group of
 * tests compares the standard catalogue with lists written out here: table order, tags, columns
 * and widths. Another reads the template rows through sourceRows() and column() and follows the
 * references between them. The last feeds small texts to the two parsers and expects either exact
 * values or an error carrying the right line number. The tests do not depend on each other's
 * order, as they change neither the catalogue nor the rows.
 */
#include "tests/support/tables/TablesFixture.h"

#include "platform/dbf/DbfKey.h"
#include "platform/dbf/DbfTable.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vorn::test::table_catalogue_test {
namespace {

const TableCatalogue& standard()
{
    return TableCatalogue::standard();
}

// Turns the null that find() gives for an unknown name into an exception, so callers can use the
// reference without a check and a failure names the table.
const TableLayout& table(const char* name)
{
    const TableLayout* t = standard().find(QString::fromLatin1(name));
    if (t == nullptr)
        throw std::runtime_error(std::string("no table ") + name);
    return *t;
}

QStringList fieldNames(const TableLayout& t)
{
    QStringList names;
    for (const DbfField& f : t.fields)
        names.append(f.name);
    return names;
}

// The fields of `columns` as `t` has them, in that order.
QList<DbfField> columnsOf(const TableLayout& t, const QStringList& columns)
{
    QList<DbfField> out;
    for (const QString& c : columns) {
        const int i = t.fieldIndex(c);
        // A missing column keeps its place under a name such as "missing sum0". Dropping it would
        // shift the later columns, and the comparison would then blame the wrong ones or report
        // only a different count.
        out.append(i < 0 ? DbfField{QStringLiteral("missing ") + c} : t.fields[i]);
    }
    return out;
}

void expectSameColumns(const QList<DbfField>& a, const QList<DbfField>& b, const std::string& what)
{
    // Fatal, because the loop uses the length of a to index b. It leaves only this helper; the
    // calling test goes on with its next pair.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Letter case may differ between two tables, but type, width and decimals must be equal.
        EXPECT_EQ(a[i].name.toLower(), b[i].name.toLower()) << what << " column " << i;
        EXPECT_EQ(a[i].type, b[i].type) << what << " " << a[i].name.toStdString();
        EXPECT_EQ(a[i].width, b[i].width) << what << " " << a[i].name.toStdString();
        EXPECT_EQ(a[i].decimals, b[i].decimals) << what << " " << a[i].name.toStdString();
    }
}

TEST(TableCatalogue, HoldsTheSeventyTablesInCreationOrder)
{
    // The order matters beyond the comparison itself: the loop below takes the first five names as
    // the address tables and expects the rest in the base folder.
    const QStringList expected = QStringLiteral(
        "region rayon gorod punkt street spisok anket otdel dolgn udl num dsv1 vygr_p vygr_s dsv3 dsv3zl "
        "adv2 adv3 adv8 pfr ras_per kat_pl ter_us us_tr its_osn its_ds v_let vid_deyat kps maximum regres "
        "lgot szv4 szv4s szv4l adv11 szv3 szv3s szv3l adv10 szv1 szv1s szv1l empty szvk szvk_org szvk_st "
        "szvks szvkl organiz dolgn_k country rsv1 rsv1zl rsv1ras rsv2 rsv2p rsv2zl rv3 spv spvs spvl "
        "m_punkt m_rayon m_region s_name s_father szv6 szv6s szv6l").split(u' ');
    // These five keep their lower-case stem in the template name, as in "s_name.DBF", where the
    // others are in capitals throughout, as in "SPISOK.DBF". The difference counts on file systems
    // that tell letter case apart.
    const QSet<QString> dictionaries{QStringLiteral("m_punkt"), QStringLiteral("m_rayon"),
                                     QStringLiteral("m_region"), QStringLiteral("s_name"),
                                     QStringLiteral("s_father")};
    const QList<TableLayout>& tables = standard().tables();
    // Fatal, since the loop reads expected at each position of the catalogue.
    ASSERT_EQ(tables.size(), expected.size());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString& name = expected[i];
        const TableLayout& t = tables[i];
        EXPECT_EQ(t.fileName, name + QStringLiteral(".dbf"));
        EXPECT_EQ(t.folder, i < 5 ? TableFolder::Kladr : TableFolder::Base) << name.toStdString();
        const QString stem = dictionaries.contains(name) ? name : name.toUpper();
        EXPECT_EQ(t.templateName, stem + QStringLiteral(".DBF"));
        EXPECT_EQ(t.languageDriver, 0xC9) << name.toStdString();
    }
}

// The key expressions name only fields of their own table, and the engine accepts them.
TEST(TableCatalogue, EveryTagNamesFieldsOfItsTable)
{
    // Matches a word unless an opening bracket follows, which leaves out function names:
    // "str(num,9)+dtos(d_zapol)" gives num and d_zapol. The possessive *+ is needed because an
    // ordinary * would give back a letter and report "st" out of "str(".
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*+(?!\\s*\\()"));
    int tags = 0;
    for (const TableLayout& t : standard().tables()) {
        for (const DbfTagDefinition& tag : t.tags) {
            ++tags;
            for (const auto& m : identifier.globalMatch(tag.expression)) {
                const QString word = m.captured();
                EXPECT_GE(t.fieldIndex(word), 0) << t.fileName.toStdString() << " tag " << tag.name.toStdString()
                                                 << ": no field " << word.toStdString();
            }
            // The word search above looks at names only; compiling also proves that the syntax and
            // the functions are understood for the field types of this table.
            EXPECT_NO_THROW(DbfKeyExpression::compile(tag.expression, t.fields, false, t.fileName))
                << t.fileName.toStdString() << " tag " << tag.name.toStdString();
        }
    }
    // A fixed total, so that a tag lost from the catalogue is noticed; the loops alone would pass
    // with fewer tags or with none.
    EXPECT_EQ(tags, 116);
}

TEST(TableCatalogue, KeepsTheTagsOfTheCatalogueInOrder)
{
    // Each definition is a tag name followed by its key expression. The two often differ: fio
    // sorts by family+name+father, and KOD_PFR of kat_pl.dbf sorts by KOD_KAT. The four cases with
    // an empty list make sure that those tables have no tags.
    struct Case { const char* table; QList<DbfTagDefinition> tags; };
    const Case cases[] = {
        {"spisok.dbf", {{u"snils"_s, u"snils"_s}, {u"fio"_s, u"family+name+father"_s}, {u"tabnum"_s, u"tabnum"_s}}},
        {"kat_pl.dbf", {{u"KOD"_s, u"KOD"_s}, {u"KOD_PFR"_s, u"KOD_KAT"_s}}},
        {"regres.dbf", {{u"KOD"_s, u"KOD_REGR"_s}, {u"N_GR"_s, u"N_GR"_s}}},
        {"kps.dbf", {{u"KOD"_s, u"COD"_s}}},
        {"szv6.dbf", {{u"num_period"_s, u"STR(num,9)+STR(period,4)+str(kvartal,2)+tip_sved"_s}}},
        {"adv2.dbf", {{u"num"_s, u"num"_s}, {u"d_zapol"_s, u"str(num,9)+dtos(d_zapol)"_s},
                      {u"FIO"_s, u"str(num,9)+substr(family,1,15)+substr(name,1,15)+substr(father,1,15)"_s}}},
        {"num.dbf", {}}, {"vygr_p.dbf", {}}, {"vygr_s.dbf", {}}, {"empty.dbf", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table(c.table).tags, c.tags) << c.table;
}

// Print queries unite these tables column by column, so count, order and types must agree.
TEST(TableCatalogue, UnitedTablesHaveEqualColumns)
{
    const TableLayout& empty = table("empty.dbf");
    const auto all = [](const char* name) { return table(name).fields; };
    // empty.dbf has columns for several unions, so only the ones this union uses are picked, in
    // the order of the other table. A column added to rsv1zl.dbf fails here on the count until the
    // list names it too.
    expectSameColumns(all("rsv1zl.dbf"),
                      columnsOf(empty, u"num_doc family name father d_vid d_deyst sum0 sum1 sum2 sum3"_s.split(u' ')),
                      "rsv1zl/empty");
    expectSameColumns(all("rsv2zl.dbf"),
                      columnsOf(empty, u"num_doc family name father snils year_birth d_beg d_end sum_str sum_nak "
                                       u"sum_ff sum_tf"_s.split(u' ')),
                      "rsv2zl/empty");
    expectSameColumns(all("szvk_st.dbf"), columnsOf(empty, u"num_doc tip kod s_y s_m s_d"_s.split(u' ')),
                      "szvk_st/empty");
    // The pairs form chains: szv4s equals szv4l and szv1l, and szv1s equals szv1l, so a change to
    // one of these four tables has to be made in all four.
    const std::pair<const char*, const char*> pairs[] = {
        {"szv4s.dbf", "szv4l.dbf"}, {"szv3s.dbf", "szv3l.dbf"}, {"szv1s.dbf", "szv1l.dbf"},
        {"szvks.dbf", "szvkl.dbf"}, {"szv4s.dbf", "szv1l.dbf"}, {"spvs.dbf", "szv6s.dbf"}, {"spvl.dbf", "szv6l.dbf"}};
    for (const auto& [main, extra] : pairs)
        expectSameColumns(all(main), all(extra), std::string(main) + "/" + extra);
    // Rayon, gorod and punkt are read in one union too.
    expectSameColumns(all("rayon.dbf"), all("gorod.dbf"), "rayon/gorod");
    // Together with the line above, this also makes gorod and punkt equal to each other, as both
    // are compared with rayon.
    expectSameColumns(all("rayon.dbf"), all("punkt.dbf"), "rayon/punkt");
}

// The print, export and statistics queries name these columns; a layout without one of
// them fails only when that query runs.
TEST(TableCatalogue, HoldsTheColumnsTheQueriesName)
{
    // Columns are separated by exactly one space. In lists that run over several literals the
    // space at the end of each piece is needed, or the last name and the next one fuse into a
    // single unknown column.
    struct Case { const char* table; const char16_t* columns; };
    const Case cases[] = {
        {"region.dbf", u"name code ind"}, {"rayon.dbf", u"name code ind"},
        {"gorod.dbf", u"name code ind"},  {"punkt.dbf", u"name code ind"},
        {"street.dbf", u"name code ind"},
        {"spisok.dbf", u"num check family name father snils tabnum"},
        {"anket.dbf", u"num otdel d_birth pol tip_rogd punkt rayon region country osob_d_b d_b_d d_b_m d_b_y "
                      u"tip_dok naimen_dok ser1 ser2 nomer d_vid kem_vid r_index r_country r_region r_rayon "
                      u"r_gorod r_punkt r_street r_dom r_korp r_flat f_index f_country f_region f_rayon f_gorod "
                      u"f_punkt f_street f_dom f_korp f_flat"},
        {"otdel.dbf", u"kod name check"},
        {"szv6.dbf", u"num num_doc check period kvartal kateg tip_sved tip_szv strah nakop str_upl nak_upl"},
        {"spv.dbf", u"num num_doc check period kvartal kateg tip_sved"},
        {"szv4.dbf", u"num num_doc check period kateg doptarif tip_sved vid_kor"},
        {"szv3.dbf", u"num num_doc check period kvartal kateg doptarif tip_sved"},
        {"szv1.dbf", u"num num_doc check period kvartal kateg tip_sved"},
        {"szvk.dbf", u"num num_doc check tip_sved ter_us d_zapol"},
        {"szvk_org.dbf", u"num_doc num_org n_zap"},
        {"szvk_st.dbf", u"num_doc tip kod s_y s_m s_d"},
        {"szvks.dbf", u"num_org num_doc2 dop_stag n_zap"},
        {"rsv1.dbf", u"num_doc year period korr tarif"},
        {"rsv2.dbf", u"num_doc year korr"},
        {"rv3.dbf", u"num_doc year period korr tarif"},
        {"rsv1ras.dbf", u"num_doc tarif2"},
        {"rsv2p.dbf", u"num_doc d_beg"},
        {"adv2.dbf", u"num num_doc check"},
        {"adv3.dbf", u"num num_doc check"},
        {"adv8.dbf", u"num_doc check family name father snils"},
        {"adv10.dbf", u"period kvartal kateg"},
        {"adv11.dbf", u"year tip period strah nakop dop"},
        {"dsv1.dbf", u"num num_doc check d_zay pfr"},
        {"dsv3.dbf", u"num_doc check"},
        {"dsv3zl.dbf", u"num_doc family name father snils sum1 sum2"},
        {"vygr_p.dbf", u"pachka kol num_doc"},
        {"vygr_s.dbf", u"pachka num num_doc ptip_sved"},
        {"empty.dbf", u"num_doc period year strah nakop dop"},
    };
    // Uses non-fatal checks, so a single run lists all the missing columns and not just the first.
    const auto expectColumns = [](const char* name, const QString& columns) {
        const TableLayout& t = table(name);
        for (const QString& column : columns.split(u' '))
            EXPECT_GE(t.fieldIndex(column), 0) << name << " has no " << column.toStdString();
    };
    for (const Case& c : cases)
        expectColumns(c.table, QString::fromUtf16(c.columns));
    // Whole-table filters of the service periods: every main and extra period table.
    for (const char* name : {"szv6l.dbf", "spvl.dbf", "szv4s.dbf", "szv4l.dbf", "szv3s.dbf", "szv3l.dbf",
                             "szv1s.dbf", "szv1l.dbf"})
        expectColumns(name, u"num_doc num_doc2 n_zap us_tr kps its_osn par1 par2 v_let vpar1 vpar2 vpar3"_s);
}

TEST(TableCatalogue, CounterAndFillerTables)
{
    const TableLayout& num = table("num.dbf");
    // Compares the whole list, so an additional counter or a changed order fails as well as a
    // missing one.
    EXPECT_EQ(fieldNames(num), u"num num_szv1 num_szv3 num_szv4 num_szvk num_szv6 num_spv num_rsv1 num_rsv2 "
                               u"num_rv3 num_adv2 num_adv3 num_adv8 num_dsv1 num_dsv3"_s.split(u' '));
    for (const DbfField& f : num.fields)
        EXPECT_TRUE(f.type == 'N' && f.width == 10 && f.decimals == 0) << f.name.toStdString();
    const auto rows = sourceRows();
    // The table must have no entry at all among the rows; its template is then expected to hold no
    // records.
    EXPECT_FALSE(rows.contains(u"num.dbf"_s));

    const TableLayout& empty = table("empty.dbf");
    // Fatal, because front() in the next line needs a list that is not empty.
    ASSERT_EQ(rows.value(u"empty.dbf"_s).size(), 1);
    EXPECT_TRUE(rows.value(u"empty.dbf"_s).front().isEmpty()) << "the filler row is blank";
    const int period = empty.fieldIndex(u"period");
    ASSERT_GE(period, 0);
    EXPECT_EQ(empty.fields[period].type, 'N');
}

// Person and record numbers have one width everywhere, wide enough for ten digits.
TEST(TableCatalogue, RecordNumbersShareOneWidth)
{
    const QSet<QString> numbers{u"num"_s, u"num_doc"_s, u"num_doc2"_s, u"num_org"_s};
    for (const TableLayout& t : standard().tables()) {
        for (const DbfField& f : t.fields) {
            // In num.dbf all the fields are checked, since each is a counter; in the other tables
            // only the fields named in the set are.
            if (!numbers.contains(f.name) && t.fileName != u"num.dbf")
                continue;
            EXPECT_TRUE(f.type == 'N' && f.width == 10 && f.decimals == 0)
                << t.fileName.toStdString() << "." << f.name.toStdString();
        }
    }
}

// The values of one field over the rows of a table's template, as the source tree keeps them.
QList<QVariant> column(const char* tableName, QStringView field)
{
    const TableLayout& t = table(tableName);
    // An unknown field gives a negative index that matches no cell, so the result is a list of
    // invalid values, one for each row.
    const int index = t.fieldIndex(field);
    QList<QVariant> out;
    // Read on the first call and kept, so the many calls from the tests below do not parse the
    // data files again.
    static const auto rows = sourceRows();
    for (const TemplateRow& row : rows.value(t.fileName)) {
        // A row lists only its filled cells as pairs of field index and value. A blank cell
        // therefore leaves this value invalid, but it is still appended: the result has one entry
        // per row, which lets callers match two columns of a table by position.
        QVariant value;
        for (const auto& [i, v] : row)
            value = i == index ? v : value;
        out.append(value);
    }
    return out;
}

TEST(TableCatalogue, TemplateRowsTheFormsRelyOn)
{
    // The values have the type of their field: the country code 643 is text, while the period 1 is
    // a whole number.
    struct Case { const char* table; const char* field; QVariant value; };
    const Case cases[] = {
        {"kat_pl.dbf", "kod_kat", u"НР"_s},   {"kat_pl.dbf", "kod_kat", u"ФЛ"_s},
        {"kat_pl.dbf", "kod_kat", u"БЕЗР"_s}, {"kat_pl.dbf", "kod_kat", u"ДП"_s},
        {"kat_pl.dbf", "kod_kat", u"АВИА"_s}, {"kat_pl.dbf", "kod_kat", u"01"_s},
        {"udl.dbf", "kod_pfr", u"ПАСПОРТ РОССИИ"_s}, {"udl.dbf", "kod_pfr", u"ПРОЧЕЕ"_s},
        {"country.dbf", "code", u"643"_s},      {"vid_deyat.dbf", "kod_pfr", u"РАБОТА"_s},
        {"ras_per.dbf", "period", qint64(1)},    {"ras_per.dbf", "period", qint64(4)},
        {"kps.dbf", "cod", u"2240500а-13243"_s}, {"v_let.dbf", "kod_pfr", u"27-ПД"_s},
        {"s_name.dbf", "name", u"ИВАН"_s},       {"s_father.dbf", "name", u"ПЕТРОВИЧ"_s},
        {"m_region.dbf", "name", u"ТУЛЬСКАЯ"_s}, {"m_rayon.dbf", "name", u"АЛЕКСАНДРОВСКИЙ"_s},
        {"m_punkt.dbf", "name", u"ТУЛА"_s},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(column(c.table, QString::fromLatin1(c.field)).contains(c.value))
            << c.table << " " << c.field << " " << c.value.toString().toStdString();
    // The half-years of 2010 carry the codes 1 and 2.
    const QList<QVariant> years = column("ras_per.dbf", u"year");
    // Both lists have one entry for each row of ras_per.dbf, so the same position in each belongs
    // to the same row.
    const QList<QVariant> quarters = column("ras_per.dbf", u"kvartal");
    QList<qint64> codes2010;
    for (qsizetype i = 0; i < years.size(); ++i) {
        if (years[i] == QVariant(qint64(2010)))
            codes2010.append(quarters[i].toLongLong());
    }
    // The order is compared too: the rows for 2010 must be exactly two, with code 1 before code 2.
    EXPECT_EQ(codes2010, (QList<qint64>{1, 2}));
}

// The rates refer to categories by their kod, each rate row has its own kod_regr, and every
// band of a scale belongs to the rate row of that kod_regr and its category.
TEST(TableCatalogue, RateRowsBelongToCategories)
{
    // A blank value becomes 0, so two rows without a number would show up as duplicates in the
    // checks below.
    const auto numbers = [](const QList<QVariant>& values) {
        QList<qint64> out;
        for (const QVariant& v : values)
            out.append(v.toLongLong());
        return out;
    };
    const QList<qint64> categories = numbers(column("kat_pl.dbf", u"kod"));
    // A set drops duplicates, so equal sizes mean that no kod occurs twice.
    EXPECT_EQ(QSet<qint64>(categories.begin(), categories.end()).size(), categories.size());
    const QList<qint64> rateCategories = numbers(column("maximum.dbf", u"kod"));
    for (const qint64 kod : rateCategories)
        EXPECT_TRUE(categories.contains(kod)) << kod;
    // Read from the same rows as rateCategories, so position n in both lists describes the same
    // rate row.
    const QList<qint64> scales = numbers(column("maximum.dbf", u"kod_regr"));
    EXPECT_EQ(QSet<qint64>(scales.begin(), scales.end()).size(), scales.size());
    const QList<qint64> bandScales = numbers(column("regres.dbf", u"kod_regr"));
    const QList<qint64> bandCategories = numbers(column("regres.dbf", u"kod"));
    for (qsizetype i = 0; i < bandScales.size(); ++i) {
        // Looks up the rate row by kod_regr and then compares categories. If a band's kod_regr
        // stands at position 3 of scales, its kod must equal rateCategories[3]. The lookup finds
        // one certain row only because kod_regr is unique, as checked above.
        const qsizetype rate = scales.indexOf(bandScales[i]);
        // Fatal, because -1 for an unknown scale would be used as an index in the next line.
        ASSERT_GE(rate, 0) << "band " << i;
        EXPECT_EQ(bandCategories[i], rateCategories[rate]) << "band " << i;
    }
}

TEST(TableCatalogue, ParsesTheTextFormat)
{
    // Two small tables cover the parts of the format: a comment, an optional driver, a tag whose
    // expression contains a comma and brackets, the field types N, C, D and L, and a second number
    // for the decimals.
    const TableCatalogue c = TableCatalogue::parse(
        u"# comment\n"
        "table a.dbf folder=base template=A.DBF driver=0x26\n"
        "  tag Key = str(n,3)+t\n"
        "  field n N 5\n"
        "  field t C 10\n"
        "  field x N 6 2\n"
        "  field d D 8\n"
        "  field ok L 1\n"
        "table b.dbf folder=kladr template=b.DBF\n"
        "  field name C 1\n"_s);
    ASSERT_EQ(c.tables().size(), 2);
    const TableLayout& a = c.tables()[0];
    EXPECT_EQ(a.languageDriver, 0x26);
    // The name keeps its capital letter, and all that follows the equals sign is the expression.
    EXPECT_EQ(a.tags, (QList<DbfTagDefinition>{{u"Key"_s, u"str(n,3)+t"_s}}));
    ASSERT_EQ(a.fields.size(), 5);
    // Field 2 is x, declared as "N 6 2"; the tag line above the fields does not count as a field.
    EXPECT_EQ(a.fields[2].decimals, 2);
    EXPECT_EQ(c.tables()[1].folder, TableFolder::Kladr);
    // Finds "b.dbf" under a name in capitals. Comparing addresses shows that the result points to
    // the catalogue's own entry, so it must not outlive the catalogue.
    EXPECT_EQ(c.find(u"B.DBF"), &c.tables()[1]);
}

TEST(TableCatalogue, RejectsFaultyDescriptionsWithTheirLine)
{
    const QString head = u"table a.dbf folder=base template=A.DBF\n  field n N 5\n  field t C 3\n"_s;
    struct Case { QString text; int line; };
    // The line expected is that of the faulty entry, not the one where the parser noticed it: a
    // table without fields is reported at its own table line. The width of 255 is one more than
    // the 254 characters dBase allows for a text field, and "verylongname" has 12 letters where a
    // dBase field name has room for 10.
    const Case cases[] = {
        {u"  field n N 5\n"_s, 1},                               // outside a table
        {u"table a.dbf folder=home template=A.DBF\n"_s, 1},      // unknown folder
        {u"table a.dbf folder=base\n"_s, 1},                     // no template
        {u"table a.dbf folder=base template=A.DBF\n"_s, 1},      // no fields
        {head + u"  field verylongname C 3\n"_s, 4},
        {head + u"  field m M 10\n"_s, 4},
        {head + u"  field c C 255\n"_s, 4},
        {head + u"  field N C 3\n"_s, 4},                        // twice, whatever the case
        {head + u"  tag broken\n"_s, 4},
        {head + u"table A.DBF folder=base template=A.DBF\n  field n N 5\n"_s, 4},
        {u"table d.dbf folder=base template=D.DBF\n  field d D 8\n  frobnicate\n"_s, 3},
        {head + u"  row n=1\n"_s, 4},                            // rows are kept apart
    };
    for (const Case& c : cases) {
        // Catches only the parser's own error type. Any other exception ends the test as a
        // failure, and the remaining cases do not run.
        try {
            TableCatalogue::parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const TableCatalogueError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text.toStdString() << " -> " << e.what();
        }
    }
}

// The build writes the templates into the program folder from the same descriptions.
TEST(TableCatalogue, ProgramFolderHoldsEveryTemplate)
{
    const QString etalon = QDir(programDir()).filePath(u"ETALON"_s);
    const auto rows = sourceRows();
    for (const TableLayout& t : standard().tables()) {
        ASSERT_FALSE(DbfTable::findFile(etalon, t.templateName).isEmpty()) << t.templateName.toStdString();
        DbfTable dbf;
        dbf.open(etalon, t.templateName);
        // Fatal, because the loop below uses the field count of the file to index the fields of
        // the layout.
        ASSERT_EQ(dbf.fieldCount(), t.fields.size()) << t.fileName.toStdString();
        for (int i = 0; i < dbf.fieldCount(); ++i) {
            EXPECT_EQ(dbf.field(i).name, t.fields[i].name);
            EXPECT_EQ(dbf.field(i).type, t.fields[i].type);
            EXPECT_EQ(dbf.field(i).width, t.fields[i].width);
            EXPECT_EQ(dbf.field(i).decimals, t.fields[i].decimals);
        }
        EXPECT_EQ(dbf.languageDriver(), t.languageDriver);
        // For a table with no entry among the rows, value() returns an empty list, so its template
        // must have no records.
        EXPECT_EQ(dbf.recordCount(), rows.value(t.fileName).size()) << t.fileName.toStdString();
    }
    // The folder has to exist even though it holds nothing; the first file put there makes the
    // check below fail and has to be entered in it.
    const QDir retired(QDir(etalon).filePath(retiredRowsFolderName()));
    EXPECT_TRUE(retired.exists());
    EXPECT_EQ(retired.entryList(QDir::Files), QStringList()) << "no row has been retired yet";
}

TEST(TemplateRows, ReadsTypedCellsByTheHeader)
{
    // Declares the fields in the order n, t, x, d, ok, which gives them the indexes 0 to 4 used in
    // the expected row.
    const TableCatalogue c = TableCatalogue::parse(
        u"table a.dbf folder=base template=A.DBF\n"
        "  field n N 5\n  field t C 14\n  field x N 6 2\n  field d D 8\n  field ok L 1\n"_s);
    // The header has another order than the table and writes T in capitals, so cells must be
    // assigned by name, whatever the case. The lines end partly in CR LF and partly in a bare LF,
    // and both must be accepted.
    const QList<TemplateRow> rows = parseTemplateRows(c.tables()[0],
        u"T,n,x,d,ok\r\n"
        "\"say \"\"hi\"\", ok\",7,-1.5,31.12.2010,T\r\n"
        ",,,,\n"_s, u"a.csv"_s);
    ASSERT_EQ(rows.size(), 2);
    // The pairs follow the header, so the text with index 1 comes first. Inside quotes a doubled
    // quote becomes one and the comma stays in the text. A field without decimals gives a qint64,
    // one with decimals a double.
    const TemplateRow expected{{1, u"say \"hi\", ok"_s}, {0, qint64(7)}, {2, -1.5}, {3, QDate(2010, 12, 31)}, {4, true}};
    EXPECT_EQ(rows[0], expected);
    EXPECT_TRUE(rows[1].isEmpty()) << "empty cells leave the fields blank";
}

TEST(TemplateRows, RejectsFaultyRowsWithTheirLine)
{
    const TableCatalogue c = TableCatalogue::parse(
        u"table a.dbf folder=base template=A.DBF\n  field n N 5\n  field t C 3\n  field d D 8\n"_s);
    struct Case { QString text; int line; };
    const Case cases[] = {
        {u""_s, 1},                       // no header
        {u"n,z\n"_s, 1},                  // no such field
        {u"n,N\n"_s, 1},                  // twice, whatever the case
        {u"n,t\n1,four\n"_s, 2},          // too long
        {u"t\nΩ\n"_s, 2},                 // a character Windows-1251 lacks
        {u"n\n1.5\n"_s, 2},               // decimals in a whole number
        {u"n\n123456\n"_s, 2},            // too wide
        {u"n\nabc\n"_s, 2},
        {u"d\n31.02.2010\n"_s, 2},
        {u"n,t\n1\n"_s, 2},               // a cell missing
        {u"n,t\n1,\"ab\n"_s, 2},          // quote not closed
    };
    for (const Case& c2 : cases) {
        try {
            parseTemplateRows(c.tables()[0], c2.text, u"a.csv"_s);
            ADD_FAILURE() << "accepted: " << c2.text.toStdString();
        } catch (const TableCatalogueError& e) {
            EXPECT_EQ(e.line(), c2.line) << c2.text.toStdString() << " -> " << e.what();
            // The message must begin with the name passed as the third argument, so that the user
            // can tell which data file is at fault.
            EXPECT_TRUE(e.message().startsWith(u"a.csv, строка"_s)) << e.what();
        }
    }
}

} // namespace
} // namespace vorn::test::table_catalogue_test

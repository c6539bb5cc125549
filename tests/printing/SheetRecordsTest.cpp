/*
 * Checks how the lists behind the ADV-10 and ADV-11 sheets reach a printed report. A test fills
 * the lists of a SheetLists, and its UserData members serve them as datasets with a current row,
 * moved by first() and next(). The printing tests hand the lists and a few template bands to
 * print(), which binds, prepares and returns the text. The others read the datasets directly with
 * lookup(), which gives a value only while the dataset stands on a row.
 */
#include "printing/SheetRecords.h"

#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "tests/printing/TestTemplates.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace Qt::StringLiterals;

namespace sheet_records_test {
namespace {

// The lines printed by a template of these bands over the lists.
QStringList print(SheetLists& lists, const QList<test::TestBand>& bands)
{
    // The datasets are bound before prepare() fills the bands from them. A field name that no
    // dataset knows fails here, so a typing slip in a band cannot pass for an empty value. Pages
    // are joined and split again, so callers get one flat list of lines.
    Report report;
    lists.bind(report);
    std::optional<ReportTemplate> loaded = parseTemplate(test::testTemplate(bands));
    EXPECT_TRUE(loaded.has_value());
    report.setTemplate(std::move(*loaded));
    report.prepare();
    EXPECT_TRUE(report.unknownNames().isEmpty()) << report.unknownNames().join(u' ').toStdString();
    return report.pageTexts().join(u'\n').split(u'\n');
}

test::TestBand band(const QString& dataset, const QString& text)
{
    return {u"TfrxMasterData"_s, dataset, text};
}

TAdv10 sheet(const QString& kateg, const QString& julyMark, int decemberHeadcount)
{
    TAdv10 s;
    s.period = 2010;
    s.kvartal = 3;
    s.kateg = kateg;
    s.months[6].regr = julyMark;
    s.months[6].sum = 1500.5;
    s.months[11].chisl = decemberHeadcount;
    return s;
}

// Month fields end in a two-digit number counted from 01: sum_07 reads months[6] and chisl_12
// reads months[11]. Letter case does not matter, as REGR_07 shows. An empty mark prints nothing,
// while June's unset sum prints 0.
TEST(SheetRecords, Adv10SheetsPrintInPacketOrderWithTheJulyMarkAsStored)
{
    SheetLists lists;
    lists.Adv10Records = {sheet(u"ПНЭД"_s, u"1"_s, 12), sheet(u"ХЗП"_s, {}, 7), sheet(u"ОЗОИ"_s, u"Р"_s, 0)};
    const QStringList lines = print(lists, {band(u"UserData51"_s,
                                            u"[<UserData51.\"kateg\">]|<[<UserData51.\"REGR_07\">]>|"
                                            u"[<UserData51.\"sum_07\">]|[<UserData51.\"chisl_12\">]|"
                                            u"[<UserData51.\"sum_06\">]"_s)});
    EXPECT_EQ(lines, (QStringList{u"ПНЭД|<1>|1500.5|12|0"_s, u"ХЗП|<>|1500.5|7|0"_s, u"ОЗОИ|<Р>|1500.5|0|0"_s}));

    // The lookups need a current row, so the dataset goes back to its first record. 00 and 13 lie
    // outside the months and give no value.
    lists.UserData51.first();
    EXPECT_EQ(lists.UserData51.lookup(u"chisl_12"_s)->typeId(), QMetaType::Int);
    EXPECT_EQ(lists.UserData51.lookup(u"regr_12"_s)->typeId(), QMetaType::QString);
    EXPECT_EQ(lists.UserData51.lookup(u"perech_12"_s)->typeId(), QMetaType::Double);
    EXPECT_FALSE(lists.UserData51.lookup(u"sum_13"_s).has_value());
    EXPECT_FALSE(lists.UserData51.lookup(u"sum_00"_s).has_value());
}

// UserData42 and UserData44 have empty lists here, so their bands add no line at all, not even the
// fixed words "start" and "end".
TEST(SheetRecords, Adv11SheetWithoutDebtPrintsEmptyDebtTables)
{
    SheetLists lists;
    TAdv11 header;
    header.period = 2010;
    header.kateg = u"ПНЭД"_s;
    lists.Adv11Header = {header};
    lists.Adv11Paid = {{2009, 100.25, 50, 0}, {2010, 200, 75.5, 10}};
    const QStringList lines =
        print(lists, {band(u"UserData41"_s, u"sheet [<UserData41.\"period\">] [<UserData41.\"kateg\">]"_s),
                      band(u"UserData42"_s, u"start [<UserData42.\"period\">]"_s),
                      band(u"UserData43"_s, u"paid [<UserData43.\"period\">] [<UserData43.\"strah\">] "
                                            u"[<UserData43.\"nakop\">] [<UserData43.\"dop\">]"_s),
                      band(u"UserData44"_s, u"end [<UserData44.\"period\">]"_s)});
    EXPECT_EQ(lines, (QStringList{u"sheet 2010 ПНЭД"_s, u"paid 2009 100.25 50 0"_s, u"paid 2010 200 75.5 10"_s}));

    for (UserDataset* debt : {&lists.UserData42, &lists.UserData44}) {
        debt->first();
        EXPECT_TRUE(debt->eof());
        EXPECT_FALSE(debt->lookup(u"period"_s).has_value());
    }
}

TEST(SheetRecords, DatesPrintAsWritten)
{
    for (const QString& written : {u"01.03.2010"_s, u"2010-03-01"_s, u"1.3.10"_s}) {
        SheetLists lists;
        TAdv11 header;
        header.d_form = written;
        // The added letters tell the fields apart and would not survive a conversion to a date.
        header.d_zapol = written + u'z';
        lists.Adv11Header = {header};
        TAdv10 adv10;
        adv10.d_zapol = written + u'x';
        lists.Adv10Records = {adv10};
        const QStringList lines =
            print(lists, {band(u"UserData41"_s, u"<[<UserData41.\"d_form\">]|[<UserData41.\"D_ZAPOL\">]>"_s),
                          band(u"UserData51"_s, u"<[<UserData51.\"d_zapol\">]>"_s)});
        EXPECT_EQ(lines, (QStringList{u'<' + written + u'|' + written + u"z>"_s, u'<' + written + u"x>"_s}));
    }
}

// UserData42 steps from 2008 to 2009 and then past its end, while UserData44 stays on its 2010
// row.
TEST(SheetRecords, EachDatasetKeepsItsOwnPosition)
{
    SheetLists lists;
    lists.Adv11DebtStart = {{2008, 1, 0, 0}, {2009, 2, 0, 0}};
    lists.Adv11DebtEnd = {{2010, 3, 0, 0}};
    lists.UserData42.first();
    lists.UserData42.next();
    lists.UserData44.first();
    EXPECT_EQ(lists.UserData42.lookup(u"period"_s), QVariant(2009));
    EXPECT_EQ(lists.UserData44.lookup(u"period"_s), QVariant(2010));
    lists.UserData42.next();
    EXPECT_TRUE(lists.UserData42.eof());
    EXPECT_FALSE(lists.UserData44.eof());
    EXPECT_FALSE(lists.UserData42.lookup(u"period"_s).has_value());
}

} // namespace
} // namespace sheet_records_test

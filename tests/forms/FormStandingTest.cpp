#include "forms/FormKinds.h"
#include "forms/FormStanding.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn::form_standing_test {
namespace {

// A form as a case writes it: "И7" an initial form numbered 7, "К9/3" a corrective one numbered
// 9 made in the third quarter of 2011, "О8/2" a cancelling one.
PeriodForm formOf(const char* text)
{
    const QString written = QString::fromUtf8(text);
    const QChar act = written.front();
    const QStringList parts = written.mid(1).split(u'/');
    PeriodForm form;
    form.act = act == u'И' ? FormAct::Initial : act == u'К' ? FormAct::Correction : FormAct::Cancellation;
    form.number = parts[0].toLongLong();
    if (parts.size() > 1)
        form.madeIn = 20110 + parts[1].toInt();
    return form;
}

// The numbers of the forms at the places given.
QList<qint64> numbers(const QList<PeriodForm>& forms, const QList<qsizetype>& places)
{
    QList<qint64> list;
    for (const qsizetype place : places)
        list << forms[place].number;
    return list;
}

TEST(FormStanding, TheFormsOfAPeriodStandAsTheyWereMade)
{
    struct Case {
        const char* what;
        QList<const char*> forms;
        QList<qint64> stated;
        QList<qint64> paid;
    };
    const Case cases[] = {
        {"nothing made", {}, {}, {}},
        {"initial forms add up", {"И1", "И2"}, {1, 2}, {1, 2}},
        {"a correction replaces them, their payments stay", {"И1", "И2", "К5/3"}, {5}, {1, 2}},
        {"a cancellation removes them, their payments stay", {"И1", "О5/3"}, {}, {1}},
        {"an initial form made after a cancellation stands again", {"И1", "О5/3", "И7"}, {7}, {1, 7}},
        {"and a later correction replaces it", {"И1", "О5/3", "И7", "К9/4"}, {9}, {1, 7}},
        {"an initial form made after a correction states nothing", {"И1", "К5/3", "И7"}, {5}, {1, 7}},
        {"the correction made in the later period stands, whatever its number", {"И1", "К9/2", "К8/3"}, {8}, {1}},
        {"a cancellation made later cancels a correction", {"И1", "К5/2", "О6/3"}, {}, {1}},
        {"a correction made after a cancellation stands", {"И1", "О5/2", "К6/3"}, {6}, {1}},
        {"the order given does not matter", {"И7", "О5/3", "И1"}, {7}, {1, 7}},
        {"1996–2009: no period made, the numbers alone", {"И1", "О3", "И4", "К6"}, {6}, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<PeriodForm> forms;
        for (const char* text : c.forms)
            forms << formOf(text);
        const PeriodStanding standing = standingOf(forms);
        QList<qint64> stated = numbers(forms, standing.stated);
        QList<qint64> paid = numbers(forms, standing.paid);
        std::sort(paid.begin(), paid.end());
        EXPECT_EQ(stated, c.stated);
        EXPECT_EQ(paid, c.paid);
    }
}

// What stood just before a form was made: what a correction measures itself against.
TEST(FormStanding, WhatStoodBeforeAFormLeavesItAndTheLaterOnesOut)
{
    const QList<PeriodForm> forms{formOf("И1"), formOf("К5/2"), formOf("О6/3"), formOf("И7"), formOf("К9/4")};
    const struct { qsizetype before; QList<qint64> stated; bool cancelled; } cases[] = {
        {0, {}, false}, {1, {1}, false}, {2, {5}, false}, {3, {}, true}, {4, {7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const PeriodStanding standing = standingOf(forms, c.before);
        EXPECT_EQ(numbers(forms, standing.stated), c.stated);
        EXPECT_EQ(standing.cancelled(), c.cancelled);
    }
    const PeriodStanding now = standingOf(forms);
    ASSERT_TRUE(now.deciding.has_value());
    EXPECT_EQ(forms[*now.deciding].number, 9) << "the correction the period rests on";
    EXPECT_FALSE(standingOf({formOf("И1"), formOf("О5/3"), formOf("И7")}).deciding)
        << "an initial form made after the cancellation stands on its own";
}

TEST(FormStanding, TheKindsAndTheirPeriodsAreNamedOnce)
{
    EXPECT_EQ(formActOf(formKind::initial), FormAct::Initial);
    EXPECT_EQ(formActOf(formKind::pension), FormAct::Initial);
    EXPECT_EQ(formActOf(formKind::corrective), FormAct::Correction);
    EXPECT_EQ(formActOf(formKind::cancelling), FormAct::Cancellation);
    EXPECT_EQ(reportingPeriodText(2010, 2), u"2 полугодие 2010"_s);
    EXPECT_EQ(reportingPeriodText(2011, 3), u"3 квартал 2011"_s);
    EXPECT_EQ(reportingPeriodText(2011, 0), u"год 2011"_s);
    EXPECT_EQ(reportingPeriodText(2010, 3), std::nullopt);
    EXPECT_EQ(reportingPeriodText(2011, 5), std::nullopt);
}

} // namespace
} // namespace vorn::form_standing_test

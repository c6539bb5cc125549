/*
 * Checks how Opred_tip_stag_2002 derives a form's six header fields from its period rows. Each
 * case lists main periods, preferential rows, a variant and the expected fields; Tables turns the
 * rows into two in-memory datasets, indexed so that a scan meets them by number. The cases
 * describe form 7, whose main rows are tied to it by num_doc, while preferential rows are tied to
 * a main period by num_doc2. The test adds rows of another form to both tables before the call.
 */
#include "forms1996/ServiceType2002.h"
#include "platform/data/MemDataset.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace vorn {

void PrintTo(const ServiceType& t, std::ostream* os)
{
    *os << t.Tip_szv << ' ' << t.Tip_stag << " ter_us=" << t.Ter_us.toStdString() << " koef=" << t.Koef
        << " its_ds=" << t.Its_ds.toStdString() << " v_let=" << t.V_let.toStdString();
}

} // namespace vorn

namespace vorn::service_type2002_test {
namespace {

// One period row: its owner and number, then the conditions it carries (unnamed ones empty).
struct Period {
    // The form's num_doc for a main period, but the main period's num_doc2 for a preferential row.
    qint64 owner;
    qint64 id; // num_doc2 of a main period; ignored for a preferential row
    int n_zap;
    QString ter_us = {};
    double koef = 0;
    QString us_tr = {};
    QString kps = {};
    QString its_ds = {};
    QString v_let = {};
    // Comes before par1, unlike in the table. The cases fill the fields by position, so a closing
    // "0, 3" means vpar3 = 0 and par1 = 3.
    double vpar3 = 0;
    int par1 = 0;
};

// Tables supplies its values by position, so a field added or moved here needs the same change in
// the list it builds.
const QList<FieldDef> kPeriodFields = {
    {u"num_doc"_s, FieldType::Integer, 10, 0, {}}, {u"num_doc2"_s, FieldType::Integer, 10, 0, {}},
    {u"n_zap"_s, FieldType::Integer, 2, 0, {}},    {u"ter_us"_s, FieldType::String, 10, 0, {}},
    {u"koef"_s, FieldType::Float, 6, 2, {}},       {u"us_tr"_s, FieldType::String, 10, 0, {}},
    {u"kps"_s, FieldType::String, 14, 0, {}},      {u"its_osn"_s, FieldType::String, 10, 0, {}},
    {u"par1"_s, FieldType::Integer, 5, 0, {}},     {u"par2"_s, FieldType::Integer, 3, 0, {}},
    {u"its_ds"_s, FieldType::String, 10, 0, {}},   {u"v_let"_s, FieldType::String, 10, 0, {}},
    {u"vpar1"_s, FieldType::Integer, 4, 0, {}},    {u"vpar2"_s, FieldType::Integer, 3, 0, {}},
    {u"vpar3"_s, FieldType::Float, 7, 2, {}}};

// The period tables of the forms as the num_nzap tags order them: main periods by form and
// number, preferential rows by main period and number.
struct Tables {
    MemDataset main{kPeriodFields};
    MemDataset extra{kPeriodFields};

    Tables(const QList<Period>& mainRows, const QList<Period>& extraRows)
    {
        // The owner lands in num_doc for a main row and in num_doc2 for a preferential one, whose
        // num_doc stays 0. its_osn, par2, vpar1 and vpar2 are left blank or 0, so no case
        // exercises them.
        const auto rows = [](const QList<Period>& periods, bool isMain) {
            std::vector<QVariantList> values;
            for (const Period& p : periods)
                values.push_back({isMain ? p.owner : 0, isMain ? p.id : p.owner, p.n_zap, p.ter_us, p.koef, p.us_tr,
                                  p.kps, QString(), p.par1, 0, p.its_ds, p.v_let, 0, 0, p.vpar3});
            return values;
        };
        main.setRows(rows(mainRows, true));
        // The index makes the scan follow n_zap, not the order of insertion; the last case lists
        // its rows out of order and relies on this.
        main.setIndexFields({u"num_doc"_s, u"n_zap"_s});
        extra.setRows(rows(extraRows, false));
        extra.setIndexFields({u"num_doc2"_s, u"n_zap"_s});
    }
};

struct Case {
    const char* what;
    QList<Period> main;
    QList<Period> extra;
    ServiceTypeVariant variant;
    ServiceType expected;
};

// Has GoogleTest name a parameter by its description instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

ServiceType type(int tipSzv, int tipStag, const QString& terUs = {}, double koef = 0, const QString& itsDs = {},
                 const QString& vLet = {})
{
    return {tipSzv, tipStag, terUs, koef, itsDs, vLet};
}

constexpr ServiceTypeVariant kPlain{};
// Matters in the cases for a form without main periods: the first figure becomes 1 instead of 2.
constexpr ServiceTypeVariant kSubdivisionPaid{.subdivisionPaid = true};
// Makes a territorial code count as a special condition: with РКС and 1.5 the second figure turns
// from 2 to 1 and the coefficient is kept, which the plain variant drops.
constexpr ServiceTypeVariant kSzv1Save{.territorialIsSpecial = true};

class ServiceType2002 : public ::testing::TestWithParam<Case> {};

TEST_P(ServiceType2002, DerivesTheSixHeaderFields)
{
    const Case& c = GetParam();
    // Form 7 is the one derived; form 8's rows lie beside it in both tables and must not count.
    QList<Period> main = c.main;
    // The foreign rows carry a territorial code, a coefficient and a special code, so a scan that
    // strayed into them would change the result of even the plainest case.
    main << Period{8, 80, 1, u"ЧУЖОЙ"_s, 1.9, u"27-1"_s};
    QList<Period> extra = c.extra;
    extra << Period{80, 0, 1, u"ЧУЖОЙ"_s, 1.9, u"27-1"_s};
    Tables tables(main, extra);
    EXPECT_EQ(Opred_tip_stag_2002(7, tables.main, tables.extra, c.variant), c.expected) << c.what;
}

// The first two figures are Tip_szv and Tip_stag; they stay 2, 2 while at most one main period
// exists and nothing in it counts. A main period's coefficient needs a special condition beside
// it, a preferential row's does not. Shares round half to even, so 0.5 gives 0 and 1.5 gives 2. In
// the last case the scan reads ПЕРВЫЙ, СТРОКА1, СТРОКА2, ВТОРОЙ: the last main period sets the
// code and 1.2, but its empty fields leave ДС2 and ВЛ2 standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceType2002,
    ::testing::Values(
        Case{"no main periods", {}, {}, kPlain, type(2, 2)},
        Case{"no main periods, the subdivision paid", {}, {}, kSubdivisionPaid, type(1, 2)},
        Case{"one plain main period", {{7, 70, 1}}, {}, kPlain, type(2, 2)},
        Case{"two plain main periods", {{7, 70, 1}, {7, 71, 2}}, {}, kPlain, type(1, 2)},
        Case{"a lone territorial code", {{7, 70, 1, u"РКС"_s, 1.5}}, {}, kPlain, type(1, 2, u"РКС"_s)},
        Case{"a lone territorial code on the SZV-1 save",
             {{7, 70, 1, u"РКС"_s, 1.5}}, {}, kSzv1Save, type(1, 1, u"РКС"_s, 1.5)},
        Case{"a lone calculated-service code", {{7, 70, 1, {}, 0, {}, {}, u"ДЕКРЕТ"_s}}, {}, kPlain,
             type(1, 2, {}, 0, u"ДЕКРЕТ"_s)},
        Case{"a coefficient without special conditions is not taken", {{7, 70, 1, {}, 1.4}}, {}, kPlain,
             type(2, 2)},
        Case{"a special code takes the coefficient", {{7, 70, 1, {}, 1.4, u"27-1"_s}}, {}, kPlain,
             type(1, 1, {}, 1.4)},
        Case{"a long-service ground", {{7, 70, 1, {}, 0, {}, {}, {}, u"ПЛЕТ"_s}}, {}, kPlain,
             type(1, 1, {}, 0, {}, u"ПЛЕТ"_s)},
        Case{"a parameter alone", {{7, 70, 1, {}, 0, {}, {}, {}, {}, 0, 3}}, {}, kPlain, type(1, 1)},
        Case{"a share of the rate of 0.25 rounds to nothing", {{7, 70, 1, {}, 0, {}, {}, {}, {}, 0.25}}, {}, kPlain,
             type(2, 2)},
        Case{"a share of 0.5 rounds to the even 0", {{7, 70, 1, {}, 0, {}, {}, {}, {}, 0.5}}, {}, kPlain, type(2, 2)},
        Case{"a share of 1.5 counts", {{7, 70, 1, {}, 0, {}, {}, {}, {}, 1.5}}, {}, kPlain, type(1, 1)},
        Case{"a preferential row with only a position code", {{7, 70, 1}}, {{70, 0, 1, {}, 0, {}, u"1010100а"_s}},
             kPlain, type(1, 2)},
        Case{"a preferential row with only a territorial code", {{7, 70, 1}}, {{70, 0, 1, u"МКС"_s}}, kPlain,
             type(1, 2, u"МКС"_s)},
        Case{"the same row on the SZV-1 save", {{7, 70, 1}}, {{70, 0, 1, u"МКС"_s}}, kSzv1Save,
             type(1, 1, u"МКС"_s)},
        Case{"a preferential coefficient", {{7, 70, 1}}, {{70, 0, 1, {}, 1.15}}, kPlain, type(1, 1, {}, 1.15)},
        Case{"a preferential special code", {{7, 70, 1}}, {{70, 0, 1, {}, 0, u"27-1"_s}}, kPlain, type(1, 1)},
        Case{"later territorial codes win, an empty one clears nothing",
             {{7, 70, 1, u"РКС"_s}, {7, 71, 2, u"МКС"_s}, {7, 72, 3}}, {}, kPlain, type(1, 2, u"МКС"_s)},
        Case{"scan order: a main period, its rows, then the next main period",
             {{7, 71, 2, u"ВТОРОЙ"_s, 1.2, u"27-2"_s}, {7, 70, 1, u"ПЕРВЫЙ"_s}},
             {{70, 0, 2, u"СТРОКА2"_s, 1.7, {}, {}, u"ДС2"_s, u"ВЛ2"_s}, {70, 0, 1, u"СТРОКА1"_s, 1.6}},
             kPlain, type(1, 1, u"ВТОРОЙ"_s, 1.2, u"ДС2"_s, u"ВЛ2"_s)}));

} // namespace
} // namespace vorn::service_type2002_test

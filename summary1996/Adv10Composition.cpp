#include "summary1996/Adv10Composition.h"

#include "export1996/Export1996Lists.h"
#include "export1996/Export1996Settings.h"
#include "export1996/Szv13FormSet.h"
#include "forms1996/Contributions2002.h"
#include "forms1996/EarlierQuarters.h"
#include "platform/data/DbfDataset.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ini/IniFile.h"
#include "platform/sql/SqlConnection.h"
#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"
#include "refbooks/DbfRateTables.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

const QString kSection = u"Szv3_vygr"_s;
constexpr int kMonths = 12;
using Months = std::array<double, kMonths>;

// The last SZV-3 forming as [Szv3_vygr] keeps it.
struct LastSzv3Export {
    Szv13Selection selection;
    int perPacket = 0;
};

// The settings of the last forming, or the message that refuses them.
std::variant<QString, LastSzv3Export> readLastExport(const IniFile& ini, const QString& baseFolder,
                                                     const QString& yearText, const QString& quarterText)
{
    const auto text = [&ini](const QString& key) { return ini.readString(kSection, key, QString()); };
    const QString vidVygr = text(u"Vid_vygr"_s);
    const QString sort = text(u"Sort"_s);
    const QString period = text(u"Period"_s);
    const QString kvartal = text(u"Kvartal"_s);
    const QString kategor = text(u"Kategor"_s);
    const QString dopTarif = text(u"DopTarif"_s);
    const QString tipSved = text(u"Tip_sved"_s);
    const int perPacket = ini.readInteger(kSection, u"Kol_v_pach"_s, 0);
    const bool missing = std::ranges::any_of(std::array{&vidVygr, &sort, &period, &kategor, &dopTarif, &tipSved},
                                             [](const QString* value) { return value->isEmpty(); });
    if (missing || ini.readInteger(kSection, u"Nom_pach"_s, 0) == 0 || perPacket == 0)
        return u"Не все параметры выгрузки СЗВ-3 присутствуют.\rСделайте выгрузку СЗВ-3 перед формированием АДВ-10."_s;
    if (period != yearText || kvartal != quarterText) {
        return u"Не совпадают отчетные периоды\rиз выгрузки ("_s + kvartal + u" квартал "_s + period + u" год)"_s
            + u"\r"_s + u"и выбранный Вами в списке АДВ-10 ("_s + quarterText + u" квартал "_s + yearText
            + u" год)"_s;
    }

    LastSzv3Export last;
    Szv13Selection& s = last.selection;
    s.forms = Forms1996::Szv3;
    s.year = period.toInt();
    s.quarter = kvartal.toInt();
    s.category = kategor;
    s.extraTariff = dopTarif;
    s.kind = tipSved;
    s.departments = exportedDepartments(ini, kSection, baseFolder);
    s.onlyMarked = vidVygr == u"ТОЛЬКО ОТМЕЧЕННЫХ"_s;
    s.order = formOrderOf(sort);
    last.perPacket = perPacket;
    return last;
}

// A list's codes by their places in it.
QHash<QString, int> placesOf(const QStringList& codes)
{
    QHash<QString, int> places;
    for (int i = 0; i < codes.size(); ++i)
        places.insert(codes[i], i);
    return places;
}

// A selected form that falls into a group: whose it is, where the walk of the groups meets it,
// whether it states its quarter now, and its months.
struct TakenForm {
    qint64 numDoc = 0;
    qint64 person = 0;
    QString kind;
    QString category;
    bool stands = true;
    std::optional<Decimal> earlierIncome; // of the person's quarters before the form's
    qint64 group = 0; // category, tariff, kind, territorial code and pass, in the walk's order
    int sheet = 0;    // category and tariff
    Months sums{};
    Months sickLeave{};
};

// The groups of the lists the forms fall into, numbered in the order in which the sheet walks
// them: per category and additional tariff, per kind, per territorial code, three passes.
class Groups {
public:
    explicit Groups(const Export1996Lists& lists)
        : m_categories(placesOf(lists.KategList))
        , m_tariffs(placesOf(lists.DopTarifList))
        , m_kinds(placesOf(lists.TipSvedList))
        , m_territories(placesOf(lists.TerUsList))
        , m_tariffCount(int(lists.DopTarifList.size()))
        , m_kindCount(int(lists.TipSvedList.size()))
        , m_territoryCount(int(lists.TerUsList.size()))
    {
    }

    // Fills the form's group and sheet; false when it falls into none.
    bool place(TakenForm& form, const QString& kind, const QString& category, const QString& tariff,
               const QString& territory, const QString& itsDs, int tipStag) const
    {
        int pass = 2;
        if (itsDs.isEmpty()) {
            if (tipStag != 1 && tipStag != 2)
                return false;
            pass = tipStag - 1;
        }
        const int k = m_categories.value(category, -1);
        const int d = m_tariffs.value(tariff, -1);
        const int t = m_kinds.value(kind, -1);
        const int u = m_territories.value(territory, -1);
        if (k < 0 || d < 0 || t < 0 || u < 0)
            return false;
        form.sheet = k * m_tariffCount + d;
        form.group = ((qint64(form.sheet) * m_kindCount + t) * m_territoryCount + u) * kPasses + pass;
        return true;
    }

    int tariffCount() const { return m_tariffCount; }

private:
    static constexpr int kPasses = 3;
    QHash<QString, int> m_categories;
    QHash<QString, int> m_tariffs;
    QHash<QString, int> m_kinds;
    QHash<QString, int> m_territories;
    int m_tariffCount;
    int m_kindCount;
    int m_territoryCount;
};

QString monthColumns()
{
    QString columns;
    for (const char* prefix : {"sum", "netr"}) {
        for (int m = 1; m <= kMonths; ++m)
            columns += u", szv.%1_%2"_s.arg(QLatin1StringView(prefix)).arg(m, 2, 10, QChar(u'0'));
    }
    return columns;
}

// The selected forms that fall into a group, in the order of the walk over the groups and,
// within a group, of the query, so that every sum adds up as that walk adds it.
std::vector<TakenForm> readSelectedForms(const QString& baseFolder, const Szv13Selection& selection,
                                         const Groups& groups, const std::function<void()>& formTaken)
{
    QVariantList params;
    const QString statement = personFormsStatement(
        u"szv.num_doc, szv.num, szv.tip_sved, szv.kateg, szv.doptarif, szv.ter_us, szv.its_ds, szv.tip_stag"_s
            + monthColumns(),
        u"szv3"_s, u"szv"_s, formConditions(selection), selection.departments, selection.order, params);
    std::vector<TakenForm> taken;
    SqlConnection sql(baseFolder);
    sql.forEachRow(statement, params, [&](const SqlRow& row) {
        TakenForm form;
        RowColumns c(row);
        form.numDoc = c.integer();
        form.person = c.integer();
        form.kind = c.text();
        form.category = c.text();
        const QString tariff = c.text();
        const QString territory = c.text();
        const QString itsDs = c.text();
        const int tipStag = c.small();
        if (groups.place(form, form.kind, form.category, tariff, territory, itsDs, tipStag)) {
            for (double& sum : form.sums)
                sum = c.real();
            for (double& sickLeave : form.sickLeave)
                sickLeave = c.real();
            taken.push_back(form);
        }
        if (formTaken)
            formTaken();
    });
    std::ranges::stable_sort(taken, {}, &TakenForm::group);
    return taken;
}

QuarterForm asQuarterForm(const TakenForm& form, int year, int quarter)
{
    QuarterForm quarterForm;
    quarterForm.num_doc = form.numDoc;
    quarterForm.num = form.person;
    quarterForm.kind = form.kind;
    quarterForm.category = form.category;
    quarterForm.year = year;
    quarterForm.quarter = quarter;
    return quarterForm;
}

// Marks the forms that state the person's quarter now, with the income of the quarters before:
// a correction in place of the original, nothing of a cancelled quarter. Every form selected goes
// into its packet, but the sheet's money and headcounts are those of the forms that stand, never
// an original beside its correction.
void placeInQuarters(std::vector<TakenForm>& taken, EarlierQuarters& quarters, int year, int quarter)
{
    for (TakenForm& form : taken) {
        const EarlierQuarters::Place place = quarters.placeOf(asQuarterForm(form, year, quarter));
        form.stands = place.stands;
        form.earlierIncome = place.earlierIncome;
    }
}

// One composed row of adv10.dbf.
struct Adv10Row {
    int sheet = 0; // as its forms have it
    QString category;
    QString tariff; // empty when none
    int kolP = 0;
    int kolSzv = 0;
    Months sums{};
    Months sickLeave{};
    std::array<int, kMonths> headcount{};
    std::array<Decimal, kMonths> accrued{}; // from January to the month
};

// The rows of the sheets that hold a form, in the order of the categories and tariffs.
std::vector<Adv10Row> composeRows(const std::vector<TakenForm>& taken, const Export1996Lists& lists,
                                  int tariffCount, int perPacket)
{
    std::vector<Adv10Row> rows;
    const auto packetsOf = [perPacket](int forms) { return perPacket > 0 ? (forms + perPacket - 1) / perPacket : forms; };
    for (auto form = taken.begin(); form != taken.end();) {
        Adv10Row row;
        const int sheet = form->sheet;
        row.sheet = sheet;
        row.category = lists.KategList[sheet / tariffCount];
        row.tariff = lists.DopTarifList[sheet % tariffCount];
        while (form != taken.end() && form->sheet == sheet) {
            const qint64 group = form->group;
            int inGroup = 0;
            for (; form != taken.end() && form->group == group; ++form, ++inGroup) {
                if (!form->stands)
                    continue;
                for (int m = 0; m < kMonths; ++m) {
                    row.sums[m] = addAmounts(row.sums[m], form->sums[m]);
                    row.sickLeave[m] = addAmounts(row.sickLeave[m], form->sickLeave[m]);
                    if (form->sums[m] != 0 || form->sickLeave[m] != 0)
                        ++row.headcount[m];
                }
            }
            row.kolSzv += inGroup;
            row.kolP += packetsOf(inGroup);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The first additional tariff of the rows without its rate of the year: its refusal.
std::optional<QString> missingRateOf(const std::vector<Adv10Row>& rows, const RateTables& rates, int year)
{
    for (const Adv10Row& row : rows) {
        if (auto missing = missingAdditionalRate(rates, CategoryGroup::Year2001, row.tariff, year))
            return missing;
    }
    return std::nullopt;
}

// The contributions of 2001 accrued from January to each month. The scale of those years is a
// person's: each form accrues on its own earnings less sick-leave pay so far after the person's
// earlier quarters of the year, as its editor's box holds it, and the sheet holds the sum of its
// forms'.
void accrue(std::vector<Adv10Row>& rows, const std::vector<TakenForm>& taken, const RateTables& rates,
            bool withScale, int year)
{
    auto form = taken.begin();
    for (Adv10Row& row : rows) {
        const Contribution2001 rule(rates, withScale, row.category, row.tariff, year);
        for (; form != taken.end() && form->sheet == row.sheet; ++form) {
            if (!form->stands)
                continue;
            const auto accrued = [&](const Decimal& base) { return rule.inBox(base, Decimal(), form->earlierIncome); };
            Decimal base;
            Decimal contribution = accrued(base);
            for (int m = 0; m < kMonths; ++m) {
                // Most forms hold a quarter: the base of the other months stays, and so does its
                // contribution.
                if (form->sums[m] != 0 || form->sickLeave[m] != 0) {
                    base += Decimal::of(form->sums[m]) - Decimal::of(form->sickLeave[m]);
                    contribution = accrued(base);
                }
                row.accrued[m] += contribution;
            }
        }
    }
}

double total(const Months& months)
{
    double sum = 0;
    for (double month : months)
        sum = addAmounts(sum, month);
    return sum;
}

QString monthField(const char* prefix, int month)
{
    return u"%1_%2"_s.arg(QLatin1StringView(prefix)).arg(month + 1, 2, 10, QChar(u'0'));
}

// Replaces the rows of the year and quarter, whatever their category, by the composed ones. The
// new rows go in as one batch before the old ones are removed, so that a failure of the batch
// leaves the quarter as it was.
void replaceQuarter(const QString& baseFolder, int year, int quarter, const std::vector<Adv10Row>& rows,
                    const QString& scale)
{
    DbfTable table;
    table.open(baseFolder, u"adv10.dbf"_s);
    table.setIndexName(u"Period"_s);
    std::vector<DbfTable::Bookmark> old;
    table.setRangeValues({year, quarter}, {year, quarter});
    for (; !table.eof(); table.next())
        old.push_back(table.bookmark());
    table.cancelRange();

    const QDate filled = today();
    DbfTable::BulkAppend append(table);
    for (const Adv10Row& row : rows) {
        append.newRow();
        append.setValue(u"check", false);
        append.setValue(u"period", year);
        append.setValue(u"kvartal", quarter);
        append.setValue(u"kateg", row.tariff.isEmpty() ? row.category : row.tariff);
        append.setValue(u"kol_p", row.kolP);
        append.setValue(u"kol_szv", row.kolSzv);
        append.setValue(u"d_zapol", filled);
        append.setValue(u"money", u"РУБ"_s);
        for (int m = 0; m < kMonths; ++m) {
            append.setValue(monthField("sum", m), row.sums[m]);
            append.setValue(monthField("netr", m), row.sickLeave[m]);
            append.setValue(monthField("chisl", m), row.headcount[m]);
            append.setValue(monthField("regr", m), scale);
            append.setValue(monthField("nach", m), row.accrued[m].toDouble());
            append.setValue(monthField("perech", m), 0.0);
        }
        append.setValue(u"sum", total(row.sums));
        append.setValue(u"netr", total(row.sickLeave));
        append.setValue(u"nach", row.accrued.back().toDouble());
        append.setValue(u"perech", 0.0);
        append.setValue(u"zadol_end", row.accrued.back().toDouble());
    }
    append.commit();

    for (const DbfTable::Bookmark bookmark : old) {
        if (table.gotoBookmark(bookmark))
            table.remove();
    }
}

} // namespace

std::optional<QString> composeAdv10(const QString& baseFolder, const IniFile& databaseIni, const QString& yearText,
                                    const QString& quarterText, const std::function<void()>& formTaken)
{
    const auto read = readLastExport(databaseIni, baseFolder, yearText, quarterText);
    if (const QString* refusal = std::get_if<QString>(&read))
        return *refusal;
    const LastSzv3Export& last = std::get<LastSzv3Export>(read);

    const Export1996Lists lists = Export1996Lists::read(baseFolder, Forms1996::Szv3);
    const Groups groups(lists);
    std::vector<TakenForm> taken = readSelectedForms(baseFolder, last.selection, groups, formTaken);
    const int year = yearText.toInt();
    const int quarter = last.selection.quarter;
    std::vector<Adv10Row> rows;
    if (!taken.empty()) {
        DbfDataset forms;
        forms.open(baseFolder, u"szv3.dbf"_s);
        forms.setIndexName(u"num_period"_s);
        EarlierQuarters quarters(forms);
        placeInQuarters(taken, quarters, year, quarter);
        rows = composeRows(taken, lists, groups.tariffCount(), last.perPacket);
        const DbfRateTables rates(baseFolder);
        // A sheet without its tariff's part would be written as if it had none.
        if (auto missing = missingRateOf(rows, rates, year))
            return missing;
        accrue(rows, taken, rates, regressiveScale(databaseIni), year);
    }
    replaceQuarter(baseFolder, year, quarterText.toInt(), rows,
                   databaseIni.readString(u"Rekviz"_s, u"Regress"_s, QString()));
    return std::nullopt;
}

} // namespace vorn

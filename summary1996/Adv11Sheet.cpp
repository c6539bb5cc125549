/*
 * Computes the debts of an ADV-11 sheet and stores its rows in adv11.dbf. The computations work on
 * plain maps: SheetEdit holds a copy of the sheet plus the changes made to it, Carrying settles
 * one period at a time on top of it, and Adv11CarryOver runs the periods in order and returns the
 * changes. Nothing reaches the table until those changes are passed to Adv11Table::apply.
 * Adv11Table forwards to Rows, whose methods share one cursor, so a row has to be located before
 * it is edited or removed, and a range cancelled before the next search.
 */
#include "summary1996/Adv11Sheet.h"

#include "platform/dbf/DbfTable.h"
#include "platform/text/Numbers.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vorn {

// ---- amounts ------------------------------------------------------------------------------

Adv11Amounts Adv11Amounts::roundedToUnits() const
{
    return {roundUnits(strah), roundUnits(nakop), roundUnits(dop)};
}

// Works on whole kopecks, so a binary fraction cannot pass for a remainder. For {100, 250.50, 0}
// the second amount gives 25050 % 100 = 50 and the result is 1; a negative amount with kopecks
// leaves a negative remainder and is found as well.
std::optional<int> Adv11Amounts::firstWithKopecks() const
{
    const std::array amounts = {strah, nakop, dop};
    for (int i = 0; i < int(amounts.size()); ++i) {
        if (kopecksOf(amounts[std::size_t(i)]) % 100 != 0)
            return i;
    }
    return std::nullopt;
}

Adv11Amounts& Adv11Amounts::operator+=(const Adv11Amounts& other)
{
    strah = addAmounts(strah, other.strah);
    nakop = addAmounts(nakop, other.nakop);
    dop = addAmounts(dop, other.dop);
    return *this;
}

// ---- carry-over ---------------------------------------------------------------------------

namespace {

using Key = std::pair<Adv11Kind, int>;

// Applies op to each part separately. Callers that need a function of one amount pass {} as b and
// ignore the second argument.
template <class Op>
Adv11Amounts componentwise(const Adv11Amounts& a, const Adv11Amounts& b, Op op)
{
    return {op(a.strah, b.strah), op(a.nakop, b.nakop), op(a.dop, b.dop)};
}

// The rows of a sheet while a computation changes them, with the changes made so far: later
// steps read what earlier ones wrote, as the table would show it.
class SheetEdit {
public:
    // Takes a copy, so the caller's sheet stays as it was and the result is found in changes()
    // alone.
    explicit SheetEdit(const Adv11Rows& sheet)
        : m_rows(sheet)
    {
    }

    bool has(const Key& key) const { return m_rows.contains(key); }
    // A missing row reads as zero amounts, which lets the computations treat absent accruals or
    // payments as nothing; has() tells the two cases apart.
    Adv11Amounts get(const Key& key) const
    {
        const auto it = m_rows.find(key);
        return it == m_rows.end() ? Adv11Amounts{} : it->second;
    }
    // The change is recorded even when the amounts equal the old ones, so changes() may list rows
    // that keep their value.
    void set(const Key& key, const Adv11Amounts& amounts)
    {
        m_rows[key] = amounts;
        m_changes[key] = amounts;
    }
    // A row that is not there leaves no change behind. A row set earlier in the same computation
    // and then removed ends up as a removal.
    void remove(const Key& key)
    {
        if (m_rows.erase(key) > 0)
            m_changes[key] = std::nullopt;
    }
    Adv11Changes changes() const { return m_changes; }

private:
    Adv11Rows m_rows;
    Adv11Changes m_changes;
};

class Carrying {
public:
    // endOfPeriod adds to the carry row, so what an earlier run left there has to go first: an old
    // -50 would otherwise become -100 on a second run. The row is zeroed, not removed, and stays
    // as a zero row when no period is overpaid.
    Carrying(const Adv11CarryOver& over, const Adv11Rows& sheet)
        : m_over(over)
        , m_edit(sheet)
    {
        if (m_edit.has(carryKey()))
            m_edit.set(carryKey(), {});
    }

    // Rounding is applied to each amount before the sum, not to the result: 100.40 owed and 200.40
    // accrued give 100 + 200 = 300, where rounding the sum 300.80 would give 301.
    Adv11Amounts taken(const Adv11Amounts& amounts) const
    {
        return m_over.rounding ? amounts.roundedToUnits() : amounts;
    }

    SheetEdit& edit() { return m_edit; }

    // The end debt of a period from its start debt: what is owed stays on the period, what
    // was overpaid goes to the carry row.
    void endOfPeriod(int period, const Adv11Amounts& start)
    {
        const Adv11Amounts accrued = taken(m_edit.get({Adv11Kind::Accrued, period}));
        const Adv11Amounts paid = taken(m_edit.get({Adv11Kind::Paid, period}));
        // In kopecks: a binary sum would leave a settled period a hair off zero, owing or overpaid.
        const Adv11Amounts end = componentwise(componentwise(taken(start), accrued, addAmounts), paid,
                                               [](double a, double b) { return addAmounts(a, -b); });
        const Key endKey{Adv11Kind::EndDebt, period};
        // A settled period keeps no end-debt row, and it has nothing to add to the carry row.
        if (end.isZero()) {
            m_edit.remove(endKey);
            return;
        }
        // The parts are split independently: an end of {-30, 20, 0} leaves {0, 20, 0} on the
        // period and adds -30 to strah of the carry row. A period that is overpaid on one part and
        // owes on none still gets a row, of zeros.
        m_edit.set(endKey, componentwise(end, {}, [](double e, double) { return e > 0 ? e : 0.0; }));
        if (end.anyNegative()) {
            // Overpayments of several periods add up here: -30 from one and -20 from the next make
            // -50.
            m_edit.set(carryKey(), componentwise(m_edit.get(carryKey()), end,
                                                 [](double d, double e) { return e < 0 ? addAmounts(d, e) : d; }));
        }
    }

private:
    // The period lies one past the last that the loops visit, so the carry row cannot be mistaken
    // for the end debt of a period being settled.
    Key carryKey() const { return {Adv11Kind::EndDebt, m_over.year + 1}; }

    const Adv11CarryOver& m_over;
    SheetEdit m_edit;
};

} // namespace

Adv11Changes Adv11CarryOver::toEndOfYear(const Adv11Rows& sheet) const
{
    Carrying carrying(*this, sheet);
    // The start debts are read but not changed. With a start of 100, accruals of 500 and payments
    // of 630 the end is -30, which goes to the carry row.
    for (int period = first; period <= year; ++period)
        carrying.endOfPeriod(period, carrying.edit().get({Adv11Kind::StartDebt, period}));
    return carrying.edit().changes();
}

Adv11Changes Adv11CarryOver::fromPreviousYear(const Adv11Rows& sheet, const Adv11Rows& previousSheet) const
{
    Carrying carrying(*this, sheet);
    SheetEdit& edit = carrying.edit();
    for (int period = first; period <= year; ++period) {
        // The carry row of the previous sheet has the period (year - 1) + 1, that is `year`, so
        // the last pass picks it up as the start debt of the year itself. An overpayment of 30 at
        // the end of 2004 thus starts 2005 as -30.
        const auto previousEnd = previousSheet.find({Adv11Kind::EndDebt, period});
        const Adv11Amounts start =
            carrying.taken(previousEnd == previousSheet.end() ? Adv11Amounts{} : previousEnd->second);
        const Key startKey{Adv11Kind::StartDebt, period};
        // A zero start also removes a row that the sheet already had, so no stale start debt
        // survives within the periods visited. Start rows outside first to year are left alone.
        if (start.isZero())
            edit.remove(startKey);
        else
            edit.set(startKey, start);
        carrying.endOfPeriod(period, start);
    }
    return edit.changes();
}

// A change of {100, -40, 0} for 2005 gives {100, 0, 0} on 2005 and {0, -40, 0} on 2006. A zero
// change gives an empty section.
Adv11Section interimEndDebts(int year, const Adv11Amounts& change)
{
    Adv11Section section;
    const Adv11Amounts owed = componentwise(change, {}, [](double c, double) { return c > 0 ? c : 0.0; });
    const Adv11Amounts overpaid = componentwise(change, {}, [](double c, double) { return c < 0 ? c : 0.0; });
    if (!owed.isZero())
        section.emplace_back(year, owed);
    if (!overpaid.isZero())
        section.emplace_back(year + 1, overpaid);
    return section;
}

// ---- the table ----------------------------------------------------------------------------

class Adv11Table::Rows {
public:
    explicit Rows(const QString& baseFolder)
    {
        m_table.open(baseFolder, u"adv11.dbf"_s);
        m_table.setIndexName(u"YearTipPer"_s);
        // Listed in the order of enum Field, which indexes both this array and m_field; the two
        // have to be changed together.
        const std::array<QString, FieldCount> names = {
            u"year"_s,     u"tip"_s,  u"period"_s, u"strah"_s,   u"nakop"_s,  u"dop"_s,    u"kateg"_s,
            u"doptarif"_s, u"kol_p"_s, u"kol_szv"_s, u"regr"_s, u"tip_adv"_s, u"d_form"_s, u"d_zapol"_s};
        for (int i = 0; i < FieldCount; ++i) {
            m_field[i] = m_table.fieldIndex(names[i]);
            // A table without one of the fields is refused on opening, so the later methods can
            // use the positions unchecked.
            if (m_field[i] < 0)
                throw DbfError(DbfError::Kind::BadField, m_table.filePath(), u"нет поля "_s + names[i]);
        }
    }

    Adv11Rows rows(int year)
    {
        Adv11Rows rows;
        walk({year}, [&] {
            const int tip = integer(Tip);
            // Rows of a kind outside 1 to 4 are skipped. emplace keeps the first row of a key in
            // the order of the tag and ignores later duplicates.
            if (tip >= int(Adv11Kind::StartDebt) && tip <= int(Adv11Kind::EndDebt))
                rows.emplace(Key{Adv11Kind(tip), integer(Period)}, amounts());
        });
        return rows;
    }

    // Unlike rows(), this adds up duplicates too. For EndDebt the carry row is included, so 20
    // owed and 30 overpaid come to -10; for Accrued the interim header's row at period 0 is
    // included.
    Adv11Amounts total(int year, Adv11Kind kind)
    {
        Adv11Amounts sum;
        walk({year, int(kind)}, [&] { sum += amounts(); });
        return sum;
    }

    // The changes are posted row by row, so an error midway leaves the earlier ones stored. An
    // existing row has its three amounts rewritten and keeps its other fields, which matters for
    // the Accrued row that doubles as the header. Removing an absent row does nothing.
    void apply(int year, const Adv11Changes& changes)
    {
        for (const auto& [key, amounts] : changes) {
            const bool found = locate(year, key);
            if (!amounts) {
                if (found)
                    m_table.remove();
                continue;
            }
            editOrAppend(found, year, key);
            putAmounts(*amounts);
            m_table.post();
        }
    }

    std::optional<Adv11Header> header(int year, Adv11SheetType type)
    {
        if (!locate(year, headerKey(year, type)))
            return std::nullopt;
        Adv11Header header;
        header.kateg = text(Kateg);
        header.doptarif = text(Doptarif);
        header.kolP = integer(KolP);
        header.kolSzv = integer(KolSzv);
        header.regr = text(Regr);
        header.tipAdv = text(TipAdv);
        header.dForm = m_table.value(m_field[DForm]).toDate();
        header.dZapol = m_table.value(m_field[DZapol]).toDate();
        header.amounts = amounts();
        return header;
    }

    void putHeader(int year, const Adv11Header& header, Adv11SheetType type)
    {
        const Key key = headerKey(year, type);
        editOrAppend(locate(year, key), year, key);
        set(Kateg, header.kateg);
        set(Doptarif, header.doptarif);
        set(KolP, header.kolP);
        set(KolSzv, header.kolSzv);
        set(Regr, header.regr);
        set(TipAdv, header.tipAdv);
        set(DForm, header.dForm);
        set(DZapol, header.dZapol);
        putAmounts(header.amounts);
        m_table.post();
    }

    void removeSheet(int year)
    {
        m_table.setRangeValues({year}, {year});
        // There is no next() here: the loop relies on remove() leaving the cursor on the following
        // row of the range, or at its end.
        while (!m_table.eof())
            m_table.remove();
        m_table.cancelRange();
    }

private:
    enum Field { Year, Tip, Period, Strah, Nakop, Dop, Kateg, Doptarif, KolP, KolSzv, Regr, TipAdv, DForm, DZapol,
                 FieldCount };

    // For 2005 the year's sheet has its header at {Accrued, 2005} and the interim sheet at
    // {Accrued, 0}, so both fit beside each other in one table.
    static Key headerKey(int year, Adv11SheetType type)
    {
        return {Adv11Kind::Accrued, type == Adv11SheetType::Full ? year : 0};
    }

    // Visits the rows whose key begins with the values, in the order of the tag.
    template <class Visit>
    void walk(const QVariantList& keyStart, Visit visit)
    {
        m_table.setRangeValues(keyStart, keyStart);
        for (; !m_table.eof(); m_table.next())
            visit();
        // Lifts the range so that a later locate searches the whole table and not just the rows
        // visited.
        m_table.cancelRange();
    }

    bool locate(int year, const Key& key)
    {
        // The values follow the parts of the YearTipPer tag. A hit leaves the cursor on the row,
        // where edit and remove then act.
        return m_table.findValues({year, int(key.first), key.second});
    }

    // `found` has to come from a locate of the same key with no cursor movement in between. A new
    // row gets its key fields here; the caller sets the rest and posts.
    void editOrAppend(bool found, int year, const Key& key)
    {
        if (found) {
            m_table.edit();
            return;
        }
        m_table.append();
        set(Year, year);
        set(Tip, int(key.first));
        set(Period, key.second);
    }

    int integer(Field field) const { return int(m_table.value(m_field[field]).toLongLong()); }
    QString text(Field field) const { return m_table.value(m_field[field]).toString(); }
    void set(Field field, const QVariant& value) { m_table.setValue(m_field[field], value); }

    Adv11Amounts amounts() const
    {
        const auto amount = [this](Field field) { return m_table.value(m_field[field]).toDouble(); };
        return {amount(Strah), amount(Nakop), amount(Dop)};
    }

    void putAmounts(const Adv11Amounts& amounts)
    {
        set(Strah, amounts.strah);
        set(Nakop, amounts.nakop);
        set(Dop, amounts.dop);
    }

    DbfTable m_table;
    std::array<int, FieldCount> m_field{};
};

Adv11Table::Adv11Table(const QString& baseFolder)
    : m_rows(std::make_unique<Rows>(baseFolder))
{
}

// Defined here because unique_ptr needs the complete type Rows to delete it, and the header only
// declares it.
Adv11Table::~Adv11Table() = default;

Adv11Rows Adv11Table::rows(int year)
{
    return m_rows->rows(year);
}

void Adv11Table::apply(int year, const Adv11Changes& changes)
{
    m_rows->apply(year, changes);
}

Adv11Amounts Adv11Table::total(int year, Adv11Kind kind)
{
    return m_rows->total(year, kind);
}

std::optional<Adv11Header> Adv11Table::header(int year, Adv11SheetType type)
{
    return m_rows->header(year, type);
}

void Adv11Table::putHeader(int year, const Adv11Header& header, Adv11SheetType type)
{
    m_rows->putHeader(year, header, type);
}

void Adv11Table::removeSheet(int year)
{
    m_rows->removeSheet(year);
}

} // namespace vorn

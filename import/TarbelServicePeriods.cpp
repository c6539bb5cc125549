/*
 * Copies the service periods of one form from the older program's two period files into the form's
 * main and extra lines, and derives the header's kind and condition codes from them. Both files
 * are indexed once at construction; write() then looks up the main records by employee and year,
 * and the extra records by those two and the main record's own number. Each line is filled, posted
 * and only then read back to update the header. The header row must already be in editing, and
 * posting it is left to the caller.
 */
#include "import/TarbelServicePeriods.h"

#include "import/FormLines.h"
#include "platform/dbf/DbfTable.h"

using namespace Qt::StringLiterals;

namespace vorn {

TarbelFileNeed tarbelMainPeriodsFile()
{
    return {u"\\DB_VORN\\SZW1S.DAT"_s,
            {u"tab_num"_s, u"year"_s, u"orderp"_s, u"date_from"_s, u"date_to"_s, u"rks"_s, u"koef"_s, u"ut"_s, u"vo3"_s,
             u"so"_s, u"sd1"_s, u"sd2"_s, u"sd3"_s, u"vo"_s, u"vo1"_s, u"vo2"_s, u"vo3s"_s, u"dolgn"_s}};
}

// There is no coefficient among these fields: an extra line is given the one of its main line.
TarbelFileNeed tarbelExtraPeriodsFile()
{
    return {u"\\DB_VORN\\SZW1L.DAT"_s,
            {u"tab_num"_s, u"year"_s, u"orderp"_s, u"ordern"_s, u"rks"_s, u"ut"_s, u"vo3"_s, u"vo"_s, u"vo1"_s, u"vo2"_s,
             u"vo3s"_s, u"vi"_s, u"vi1"_s, u"vi2"_s, u"vi3"_s, u"dolgn"_s}};
}

TarbelFileNeed tarbelPositionsFile()
{
    return {u"\\DB_VORN\\DOLGN.DAT"_s, {u"kod"_s, u"name"_s}};
}

// Goes through the file once and keeps bookmarks of live records, in file order under each key.
// Key parts are whole numbers in the order of keyFields, and find() must be given them in that
// order; a text that is no number counts as 0.
TarbelRecordIndex::TarbelRecordIndex(ClarionDataSet& file, QStringList keyFields)
{
    for (file.first(); !file.eof(); file.next()) {
        if (file.isDeleted())
            continue;
        QList<qint64> key;
        for (const QString& field : keyFields)
            key << tarbelWholeNumber(file.value(field));
        m_records[key] << file.bookmark();
    }
}

namespace {

// The fields of a main line up to and after its coefficient.
constexpr TarbelField kMainFields[] = {
    {u"d_beg", u"date_from", u"Ошибка в данных: начало периода основного стажа", 2},
    {u"d_end", u"date_to", u"Ошибка в данных: конец периода основного стажа"},
    {u"ter_us", u"rks"},
};
// The coefficient sits between the two tables because it comes from TarbelLineFill, not from a
// field of the record. Their order is also the order in which failure lines reach the log.
constexpr TarbelField kMainFieldsAfterKoef[] = {
    {u"us_tr", u"ut"},
    {u"kps", u"vo3"},
    {u"its_osn", u"so"},
    {u"par1", u"sd1", u"Ошибка в данных: исчисление основного стажа - первый параметр"},
    {u"par2", u"sd2", u"Ошибка в данных: исчисление основного стажа - второй параметр"},
    {u"its_ds", u"sd3"},
    {u"v_let", u"vo"},
    {u"vpar1", u"vo1", u"Ошибка в данных: досрочная пенсия основного стажа - первый параметр"},
    {u"vpar2", u"vo2", u"Ошибка в данных: досрочная пенсия основного стажа - второй параметр"},
    {u"vpar3", u"vo3s", u"Ошибка в данных: досрочная пенсия основного стажа - третий параметр"},
};

constexpr TarbelField kExtraFields[] = {
    {u"ter_us", u"rks"},
};
// The targets are those of a main line but the sources are shifted: its_osn comes from vo here and
// from so there, v_let from vi here and from vo there.
constexpr TarbelField kExtraFieldsAfterKoef[] = {
    {u"us_tr", u"ut"},
    {u"kps", u"vo3"},
    {u"its_osn", u"vo"},
    {u"par1", u"vo1", u"Ошибка в данных: страховой льготный стаж - первый параметр"},
    {u"par2", u"vo2", u"Ошибка в данных: страховой льготный стаж - второй параметр"},
    {u"its_ds", u"vo3s"},
    {u"v_let", u"vi"},
    {u"vpar1", u"vi1", u"Ошибка в данных: льготный стаж - досрочная пенсия - первый параметр"},
    {u"vpar2", u"vi2", u"Ошибка в данных: льготный стаж - досрочная персия - второй параметр"},
    {u"vpar3", u"vi3", u"Ошибка в данных: льготный стаж - досрочная пенсия - третий параметр"},
};

void fillLine(DbfTable& row, const ClarionDataSet& period, std::span<const TarbelField> beforeKoef,
              std::span<const TarbelField> afterKoef, const TarbelLineFill& fill, TarbelFieldWriter& writer)
{
    writer.store(row, period, beforeKoef);
    writer.store(row, u"koef", fill.koef, fill.koefFailure);
    writer.store(row, period, afterKoef);
    // A period whose position code has no name leaves dolgn alone, and a name that cannot be
    // stored gives no line.
    if (fill.position)
        TarbelFieldWriter::store(row, u"dolgn", *fill.position);
}

// A field of blanks alone counts as empty.
bool hasText(const DbfTable& row, QStringView field)
{
    return !row.value(field).toString().trimmed().isEmpty();
}

// A value that does not convert to a number reads as 0 and so counts as not set.
bool isSet(const DbfTable& row, QStringView field)
{
    return row.value(field).toDouble() != 0;
}

// The header's kind and conditions after a line is stored: a line with conditions of special
// work or long service makes the form one of special service (kind 1), and the header takes
// the codes the last line carrying them has.
void deriveHeader(DbfTable& header, const DbfTable& line)
{
    // ter_us and its_ds are left out of this test because they set only tip_szv, below. A line
    // with nothing but ter_us therefore makes tip_szv 1 while tip_stag stays as it was.
    const bool special = hasText(line, u"us_tr") || hasText(line, u"kps") || hasText(line, u"its_osn")
                         || isSet(line, u"par1") || isSet(line, u"par2") || hasText(line, u"v_let")
                         || isSet(line, u"vpar1") || isSet(line, u"vpar2") || isSet(line, u"vpar3");
    if (special) {
        header.setValue(u"tip_szv", 1);
        header.setValue(u"tip_stag", 1);
        // A zero coefficient is passed over, so it does not wipe out one taken from an earlier
        // line.
        if (isSet(line, u"koef"))
            header.setValue(u"koef", line.value(u"koef"));
    }
    if (hasText(line, u"ter_us")) {
        header.setValue(u"tip_szv", 1);
        header.setValue(u"ter_us", line.value(u"ter_us"));
    }
    if (hasText(line, u"its_ds")) {
        header.setValue(u"tip_szv", 1);
        header.setValue(u"its_ds", line.value(u"its_ds"));
    }
    if (hasText(line, u"v_let"))
        header.setValue(u"v_let", line.value(u"v_let"));
}

} // namespace

void fillTarbelMainLine(DbfTable& row, const ClarionDataSet& period, const TarbelLineFill& fill,
                        TarbelFieldWriter& writer)
{
    fillLine(row, period, kMainFields, kMainFieldsAfterKoef, fill, writer);
}

void fillTarbelExtraLine(DbfTable& row, const ClarionDataSet& period, const TarbelLineFill& fill,
                         TarbelFieldWriter& writer)
{
    fillLine(row, period, kExtraFields, kExtraFieldsAfterKoef, fill, writer);
}

// The key fields given here must match the order of the values write() passes to find(): employee,
// year and, for extras, the main record's number.
TarbelServicePeriods::TarbelServicePeriods(ClarionDataSet& mains, ClarionDataSet& extras, ClarionDataSet& positions,
                                           const QString& folder, const QString& kind)
    : m_mains(mains)
    , m_extras(extras)
    , m_mainsByForm(mains, {u"tab_num"_s, u"year"_s})
    , m_extrasByMain(extras, {u"tab_num"_s, u"year"_s, u"orderp"_s})
    , m_positions(tarbelCodeNames(positions, u"name"_s, false))
    , m_lines(std::make_unique<FormLines>(folder, kind, FormLines::FieldWriter()))
{
}

TarbelServicePeriods::~TarbelServicePeriods() = default;

QList<DbfTable*> TarbelServicePeriods::tables() const
{
    return m_lines->tables();
}

// Deriving only ever adds to the header, which is why it is first put back to kind 2 with its
// codes empty. A form with a single main line, no conditions and no extra lines keeps those
// values.
void TarbelServicePeriods::write(DbfTable& header, qint64 numDoc, qint64 tabNum, qint64 year,
                                 TarbelFieldWriter& writer)
{
    // Conditions of lines an earlier load wrote go: the header holds those of today's lines.
    header.setValue(u"tip_szv", 2);
    header.setValue(u"tip_stag", 2);
    header.setValue(u"koef", 0);
    for (const char16_t* code : {u"ter_us", u"its_ds", u"v_let"})
        header.setValue(QStringView(code), QString());

    const auto positionOf = [this](const ClarionDataSet& period) {
        return tarbelCodeName(m_positions, period.value(u"dolgn"_s));
    };
    DbfTable& mains = m_lines->mains();
    DbfTable& extras = m_lines->extras();
    int count = 0;
    const QList<qint64> mainRecords = m_mainsByForm.find({tabNum, year});
    // Numbers are settled for all main records of the form before any is stored, so a substitute
    // cannot hit a number read further on. If 1, 45 and 2 are read, 45 is out of range and gets 3.
    const TarbelLineNumbers mainNumbers(m_mains, mainRecords, u"orderp"_s);
    for (const qint64 mainRecord : mainRecords) {
        m_mains.gotoBookmark(mainRecord);
        // Counts the records met, before their numbers are checked, so a second main record sets
        // the kind even if it cannot be stored.
        if (++count > 1)
            header.setValue(u"tip_szv", 1);
        // Kept as read, because the extra records refer to their main record by this value. A main
        // record read as 45 and stored as 3 still finds its extras under 45.
        const qint64 orderp = tarbelWholeNumber(m_mains.value(u"orderp"_s));
        const std::optional<int> mainNumber =
            mainNumbers.take(mainRecord, u"Ошибка в данных: номер периода основного стажа"_s, writer);
        // A main record without a number is passed over together with its extra records.
        if (!mainNumber)
            continue;
        // The id returned ties the extra lines below to this main line.
        const qint64 mainId = m_lines->placeMain({numDoc, std::nullopt}, *mainNumber);
        mains.setValue(u"n_zap", *mainNumber);
        const QVariant koef = m_mains.value(u"koef"_s);
        fillTarbelMainLine(mains,
                           m_mains,
                           {koef, u"Ошибка в данных: коэффициент условий труда основного стажа"_s, positionOf(m_mains)},
                           writer);
        mains.post();
        // Follows every posted line, so where several carry a code the last one wins; an extra
        // line comes after its main line and can override it.
        deriveHeader(header, mains);

        const QList<qint64> extraRecords = m_extrasByMain.find({tabNum, year, orderp});
        // Extra lines are numbered separately within each main line, so the thirty numbers are
        // available anew for each.
        const TarbelLineNumbers extraNumbers(m_extras, extraRecords, u"ordern"_s);
        for (const qint64 extraRecord : extraRecords) {
            m_extras.gotoBookmark(extraRecord);
            const std::optional<int> extraNumber =
                extraNumbers.take(extraRecord, u"Ошибка в данных: номер записи о льготном стаже"_s, writer);
            if (!extraNumber)
                continue;
            m_lines->placeExtra(numDoc, mainId, *extraNumber);
            header.setValue(u"tip_szv", 1);
            extras.setValue(u"n_zap", *extraNumber);
            // The coefficient is that of the main record, but the position is looked up from the
            // extra record's own code.
            fillTarbelExtraLine(
                extras, m_extras,
                {koef, u"Ошибка в данных: коэффициент условий труда льготного стажа"_s, positionOf(m_extras)}, writer);
            extras.post();
            deriveHeader(header, extras);
        }
    }
}

} // namespace vorn

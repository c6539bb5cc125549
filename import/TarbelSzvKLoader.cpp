/*
 * Loads SZV-K forms with everything below them: periods of activity, main and extra service lines,
 * and totals. open prepares the tables and the joins by personnel number and form number, and has
 * to run before take. take fills the header, writes and posts the lines, then has the totals
 * computed from the stored lines; if these do not fit the form, it calls restore for the rows
 * below, cancels the header and reports the form as not loaded.
 */
#include "import/TarbelForms.h"

#include "forms/FormKinds.h"
#include "forms1996/ServiceTotals.h"
#include "import/FormLines.h"
#include "import/PacketLoader.h"
#include "import/SzvKTotals.h"
#include "import/TarbelServicePeriods.h"

#include <map>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Positions of the files in the list of szvKFiles, by which source() and the base class pick them;
// a file added or moved there needs the same change here.
enum File { Forms, Mains, Extras, Workers, Professions, Organisations };

QList<TarbelFileNeed> szvKFiles()
{
    return {
        {u"\\DB_K\\SZK.DAT"_s,
         {u"tab_num"_s, u"nform"_s, u"tpf"_s, u"rks"_s, u"koef"_s, u"year"_s, u"month"_s, u"days"_s, u"datered"_s}},
        {u"\\DB_K\\SZK1S.DAT"_s,
         {u"tab_num"_s, u"nform"_s, u"npred"_s, u"orderd"_s, u"vtd"_s, u"orderp"_s, u"date_from"_s, u"date_to"_s,
          u"rks"_s, u"koef"_s, u"ut"_s, u"vo3"_s, u"so"_s, u"sd1"_s, u"sd2"_s, u"sd3"_s, u"vo"_s, u"vo1"_s, u"vo2"_s,
          u"vo3s"_s, u"nprofs"_s}},
        {u"\\DB_K\\SZK1L.DAT"_s,
         {u"tab_num"_s, u"nform"_s, u"orderp"_s, u"ordern"_s, u"rks"_s, u"koef"_s, u"ut"_s, u"vo3"_s, u"vo"_s, u"vo1"_s,
          u"vo2"_s, u"vo3s"_s, u"vi"_s, u"vi1"_s, u"vi2"_s, u"vi3"_s, u"dolgn"_s}},
        tarbelWorkersFile(),
        {u"\\DB_K\\PROF.DAT"_s, {u"kod"_s, u"name"_s}},
        {u"\\DB_K\\ORG.DAT"_s, {u"kod"_s, u"name"_s}},
    };
}

// The kind of information as the form keeps it; none for one the form cannot hold.
QString storedKind(const ClarionDataSet& record)
{
    const QString kind = tarbelText(record, u"tpf"_s);
    // An empty result does not stop the load: take stores it and logs a line.
    return kind == formKind::initial || kind == formKind::pension || kind == formKind::corrective ? kind : QString();
}

// The numbers of a form's main lines, which are numbered within their period of activity: the
// lines of one organisation follow one another, a change of its code starts the next.
TarbelLineNumbers organisationLineNumbers(ClarionDataSet& mains, const QList<qint64>& records)
{
    TarbelLineNumbers numbers;
    QList<qint64> owner;
    std::optional<qint64> ownerCode;
    for (const qint64 record : records) {
        mains.gotoBookmark(record);
        const qint64 code = tarbelWholeNumber(mains.value(u"npred"_s));
        // Codes 5, 5, 7, 5 make three owners: the first two lines, the third, and the fourth,
        // because a code that returns later starts a new period. At the first record the code
        // differs too, but there are no lines gathered yet to add.
        if (code != ownerCode && !owner.isEmpty()) {
            numbers.addOwner(mains, owner, u"orderp"_s);
            owner.clear();
        }
        ownerCode = code;
        owner << record;
    }
    // The last run of lines has no change of code after it, so it is added here.
    numbers.addOwner(mains, owner, u"orderp"_s);
    return numbers;
}

// The years, months and days stored from the record are provisional: storeTotals writes computed
// ones over them when the form has organisations.
constexpr TarbelField kHeaderFields[] = {
    {u"ter_us", u"rks", u"Ошибка в данных: территориальные условия"},
    {u"koef", u"koef", u"Ошибка в данных: коэффициент терр.условий"},
    {u"s_y", u"year", u"Ошибка в данных: годы общего стажа"},
    {u"s_m", u"month", u"Ошибка в данных: месяцы общего стажа"},
    {u"s_d", u"days", u"Ошибка в данных: дни общего стажа"},
};

// The rows below an SZV-K form (its periods of activity, their main lines and those lines'
// extra lines) as they stood before a load wrote the form over, so that a form that cannot be
// stored whole is put back: rows added since go, rows changed get their values back.
class FormRowsKept {
public:
    FormRowsKept(DbfTable& organisations, DbfTable& mains, DbfTable& extras, qint64 numDoc)
        : m_organisations(organisations)
        , m_mains(mains)
        , m_extras(extras)
        , m_numDoc(numDoc)
    {
        for (const Place& place : rowsOfForm())
            m_kept.emplace(place, valuesOf(*place.first));
    }

    void restore()
    {
        // Every row found before any is changed: a change may move rows within the orders walked.
        for (const auto& [table, row] : rowsOfForm()) {
            // A table and bookmark not seen when this object was made belong to a row added since,
            // which is removed.
            if (m_kept.contains({table, row}))
                continue;
            table->gotoBookmark(row);
            table->remove();
        }
        for (const auto& [place, values] : m_kept) {
            DbfTable& table = *place.first;
            table.gotoBookmark(place.second);
            if (valuesOf(table) == values)
                continue;
            table.edit();
            for (int field = 0; field < table.fieldCount(); ++field)
                table.setValue(field, values[field]);
            table.post();
        }
    }

private:
    using Place = std::pair<DbfTable*, DbfTable::Bookmark>;

    static QVariantList valuesOf(const DbfTable& table)
    {
        QVariantList values;
        for (int field = 0; field < table.fieldCount(); ++field)
            values << table.value(field);
        return values;
    }

    // Each period of activity of the form, its main lines, each with its extra lines.
    QList<Place> rowsOfForm()
    {
        QList<Place> rows;
        // Each level is found by a key from the row above it: num_doc leads to the periods of
        // activity, their num_org to the main lines, and the num_doc2 of those to the extra lines.
        forEachOf(m_organisations, {m_numDoc}, [&] {
            rows.append({&m_organisations, m_organisations.bookmark()});
            forEachOf(m_mains, {m_organisations.value(u"num_org")}, [&] {
                rows.append({&m_mains, m_mains.bookmark()});
                forEachOf(m_extras, {m_mains.value(u"num_doc2")},
                          [&] { rows.append({&m_extras, m_extras.bookmark()}); });
            });
        });
        return rows;
    }

    DbfTable& m_organisations;
    DbfTable& m_mains;
    DbfTable& m_extras;
    qint64 m_numDoc;
    // The table is part of the key because the same bookmark can occur in more than one of the
    // three tables.
    std::map<Place, QVariantList> m_kept;
};

} // namespace

TarbelSzvKLoader::TarbelSzvKLoader(const TarbelRun& run)
    : TarbelFormLoader(run, szvKFiles(), Workers, u"Не найдены анкетные данные,СЗВ-К не загружена"_s)
{
}

// Defined here, where the types held by the unique_ptr members are complete.
TarbelSzvKLoader::~TarbelSzvKLoader() = default;

// A corrective kind passes even with spaces round it, while storedKind takes it only without them;
// such a form is loaded with an empty kind and a log line.
bool TarbelSzvKLoader::accepts(const ClarionDataSet& record)
{
    const QString kind = tarbelText(record, u"tpf"_s);
    if (kind == formKind::initial || kind == formKind::pension || kind.trimmed() == formKind::corrective)
        return true;
    writer().log(u"Неизвестный тип сведений,СЗВ-К не загружена"_s);
    return false;
}

void TarbelSzvKLoader::open(const QString& folder)
{
    m_serviceRecords = std::make_unique<ServiceRecordReader>(folder);
    m_forms.open(folder, u"szvk.dbf"_s);
    m_forms.setIndexName(u"num"_s);
    m_organisations.open(folder, u"szvk_org.dbf"_s);
    m_organisations.setIndexName(u"num_nzap"_s);
    // The same file as m_organisations, opened a second time under the index by num_org, so that
    // both orders are at hand without switching the index of either.
    m_organisationIds.open(folder, u"szvk_org.dbf"_s);
    m_organisationIds.setIndexName(u"num_org"_s);
    m_totals.open(folder, u"szvk_st.dbf"_s);
    m_totals.setIndexName(u"num_tip"_s);
    m_lines = std::make_unique<FormLines>(folder, u"szvk"_s, FormLines::FieldWriter());
    // The order of the key fields is a contract with writePeriods, which must give the numbers to
    // find() in this same order.
    m_mainsByForm = std::make_unique<TarbelRecordIndex>(source(Mains), QStringList{u"tab_num"_s, u"nform"_s});
    m_extrasByMain =
        std::make_unique<TarbelRecordIndex>(source(Extras), QStringList{u"tab_num"_s, u"nform"_s, u"orderp"_s});
    m_professions = tarbelCodeNames(source(Professions), u"name"_s, false);
    m_organisationNames = tarbelCodeNames(source(Organisations), u"name"_s, true);
}

// m_organisationIds is left out because it is a second opening of the file that m_organisations
// already stands for.
QList<DbfTable*> TarbelSzvKLoader::writtenTables()
{
    return QList<DbfTable*>{&m_forms, &m_organisations, &m_totals.table()} + m_lines->tables();
}

bool TarbelSzvKLoader::take(const ClarionDataSet& record, qint64 person)
{
    const QString kind = storedKind(record);
    // The key has neither year nor form number, so records of one person with the same stored kind
    // lead to the same form.
    openForm(m_forms, standOnKey(m_forms, {person, kind}), u"num_szvk"_s, person);
    TarbelFieldWriter& fields = writer();
    if (kind.isEmpty())
        fields.log(u"Ошибка в данных: тип сведений"_s);
    m_forms.setValue(u"tip_sved", kind);
    fields.store(m_forms, record, kHeaderFields);
    storeTarbelFillDate(m_forms, record, QDate(2002, 1, 1));

    const qint64 numDoc = m_forms.value(u"num_doc").toLongLong();
    // Has to be made before writePeriods, the first step that touches the rows below the header,
    // and after openForm, which gives the row its num_doc.
    FormRowsKept before(m_organisations, m_lines->mains(), m_lines->extras(), numDoc);
    writePeriods(record, numDoc);
    if (!storeTotals(numDoc)) {
        // writePeriods has already posted its rows, so cancelling the header would not reach them;
        // the header itself is still in editing and cancel is enough for it.
        before.restore();
        m_forms.cancel();
        return false;
    }
    m_forms.post();
    return true;
}

// Walks the form's main records in file order and nests the rest inside: a change of organisation
// code opens a period of activity, each numbered main record becomes a line of it, and the extra
// records of that line follow at once. Every row is posted as soon as it is filled, because
// storeTotals reads them back from the tables.
void TarbelSzvKLoader::writePeriods(const ClarionDataSet& record, qint64 numDoc)
{
    const auto professionOf = [this](const QVariant& code) { return tarbelCodeName(m_professions, code); };
    TarbelFieldWriter& fields = writer();
    ClarionDataSet& mainRecords = source(Mains);
    ClarionDataSet& extraRecords = source(Extras);
    DbfTable& mains = m_lines->mains();
    DbfTable& extras = m_lines->extras();
    const qint64 tabNum = tarbelWholeNumber(record.value(u"tab_num"_s));
    const qint64 form = tarbelWholeNumber(record.value(u"nform"_s));
    // Periods of one organisation follow one another: a change of its code starts the next.
    const QList<qint64> mainList = m_mainsByForm->find({tabNum, form});
    // Worked out for the whole list beforehand, as the numbers of a line depend on the other lines
    // of its organisation.
    const TarbelLineNumbers mainNumbers = organisationLineNumbers(mainRecords, mainList);
    // Empty at first, so that even a code of 0 in the first record opens a period of activity.
    std::optional<qint64> organisationCode;
    qint64 organisationId = 0;
    for (const qint64 mainRecord : mainList) {
        mainRecords.gotoBookmark(mainRecord);
        const qint64 code = tarbelWholeNumber(mainRecords.value(u"npred"_s));
        if (code != organisationCode) {
            organisationCode = code;
            // The period takes its number from the first record of the run; orderd of the
            // following records with the same code is not read.
            const qint64 number = tarbelWholeNumber(mainRecords.value(u"orderd"_s));
            organisationId = placeOrganisation(m_organisations, m_organisationIds, numDoc, int(number));
            TarbelFieldWriter::store(m_organisations, u"n_zap", number);
            TarbelFieldWriter::store(m_organisations, u"name", m_organisationNames.value(code));
            TarbelFieldWriter::store(m_organisations, u"vid", tarbelText(mainRecords, u"vtd"_s));
            m_organisations.post();
        }
        // The value as it stands in the file, kept because the extra records are joined by it and
        // not by the number the line is given.
        const qint64 orderp = tarbelWholeNumber(mainRecords.value(u"orderp"_s));
        const std::optional<int> mainNumber =
            mainNumbers.take(mainRecord, u"Ошибка в данных: номер периода основного стажа"_s, fields);
        // A main record without a usable number is left out together with its extra records.
        if (!mainNumber)
            continue;
        const qint64 mainId = m_lines->placeMain({numDoc, organisationId}, *mainNumber);
        mains.setValue(u"n_zap", *mainNumber);
        fillTarbelMainLine(mains, mainRecords,
                           {mainRecords.value(u"koef"_s), u"Ошибка в данных: коеффициент тер.уловий основного стажа"_s,
                            professionOf(mainRecords.value(u"nprofs"_s))},
                           fields);
        // Posted before the extra lines, and the table must stay on this row while they are
        // written: each takes its dates from it.
        mains.post();

        const QList<qint64> extraList = m_extrasByMain->find({tabNum, form, orderp});
        const TarbelLineNumbers extraNumbers(extraRecords, extraList, u"ordern"_s);
        for (const qint64 extraRecord : extraList) {
            extraRecords.gotoBookmark(extraRecord);
            const std::optional<int> extraNumber =
                extraNumbers.take(extraRecord, u"Ошибка в данных: номер записи о льготном стаже"_s, fields);
            // Only this extra line is left out; the main line and its other extra lines stay.
            if (!extraNumber)
                continue;
            m_lines->placeExtra(numDoc, mainId, *extraNumber);
            extras.setValue(u"n_zap", *extraNumber);
            // An extra period lasts as long as its main period, as the SZV-K editor keeps it.
            extras.setValue(u"d_beg", mains.value(u"d_beg"));
            extras.setValue(u"d_end", mains.value(u"d_end"));
            fillTarbelExtraLine(extras, extraRecords,
                                {extraRecords.value(u"koef"_s),
                                 u"Ошибка в данных: коеффициент тер.уловий льготного стажа"_s,
                                 professionOf(extraRecords.value(u"dolgn"_s))},
                                fields);
            extras.post();
        }
    }
}

// Computes the totals from the posted lines, so it has to follow writePeriods. False means that
// the totals do not fit the fields and the whole form is to be given up.
bool TarbelSzvKLoader::storeTotals(qint64 numDoc)
{
    const std::optional<ServiceTotals> totals = computeServiceTotals(m_serviceRecords->read(numDoc));
    if (!totals)
        return true; // no organisations: the totals read stand, and so do their rows
    // Checked before anything is stored: a refused form leaves the rows of m_totals untouched, so
    // take has only the lines and the header to undo. The text returned becomes the start of the
    // log line.
    if (const QString misfit = szvKTotalsMisfit(*totals, m_forms, m_totals.table()); !misfit.isEmpty()) {
        writer().log(misfit + u",СЗВ-К не загружена"_s);
        return false;
    }
    // These replace the years, months and days that take stored from the record.
    TarbelFieldWriter::store(m_forms, u"s_y", totals->total.years);
    TarbelFieldWriter::store(m_forms, u"s_m", totals->total.months);
    TarbelFieldWriter::store(m_forms, u"s_d", totals->total.days);
    storePreferenceTotals(m_totals, numDoc, totals->preferences);
    return true;
}

} // namespace vorn

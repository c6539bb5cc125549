#include "import/DbfEarnings.h"

#include "forms/FormKinds.h"
#include "forms/ServiceType.h"
#include "forms1996/Contributions2002.h"
#include "forms2010/YearLedger.h"
#include "forms2010/Contributions2010.h"
#include "forms2010/ReportingPeriods2010.h"
#include "forms2010/ServiceType2010.h"
#include "foundation/tables/Counter.h"
#include "import/EventBreaks.h"
#include "forms/MainPeriodIds.h"
#include "import/FormLines.h"
#include "import/ImportLog.h"
#include "import/LoggedSpells.h"
#include "import/PacketLoader.h"
#include "import/PersonRecords.h"
#include "persons/DbfQuestionnaires.h"
#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "refbooks/DbfRateTables.h"
#include "refbooks/RunRateTables.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The conditions of service a new main period carries on from the form before it.
struct CarriedConditions {
    QDate end; // of the period they were taken from
    QString dolgn;
    QString ter_us;
    double koef = 0;
    QString us_tr;
    QString kps;
    QString its_osn;
    int par1 = 0;
    int par2 = 0;
    QString its_ds;
    QString v_let;
    int vpar1 = 0;
    int vpar2 = 0;
    double vpar3 = 0;

    bool isEmpty() const
    {
        return dolgn.isEmpty() && ter_us.isEmpty() && koef == 0 && us_tr.isEmpty() && kps.isEmpty()
               && its_osn.isEmpty() && par1 == 0 && par2 == 0 && its_ds.isEmpty() && v_let.isEmpty() && vpar1 == 0
               && vpar2 == 0 && vpar3 == 0;
    }

    void take(const DbfTable& row, bool withCoefficient)
    {
        const auto text = [&](QStringView field, int width) { return row.value(field).toString().left(width); };
        dolgn = text(u"dolgn", 50);
        ter_us = text(u"ter_us", 10);
        if (withCoefficient)
            koef = row.value(u"koef").toDouble();
        us_tr = text(u"us_tr", 10);
        kps = text(u"kps", 14);
        its_osn = text(u"its_osn", 10);
        par1 = row.value(u"par1").toInt();
        par2 = row.value(u"par2").toInt();
        its_ds = text(u"its_ds", 10);
        v_let = text(u"v_let", 10);
        vpar1 = row.value(u"vpar1").toInt();
        vpar2 = row.value(u"vpar2").toInt();
        vpar3 = row.value(u"vpar3").toDouble();
    }

    FieldValues values(bool withCoefficient) const
    {
        FieldValues all = {{u"ter_us"_s, ter_us}, {u"us_tr"_s, us_tr}, {u"kps"_s, kps},     {u"dolgn"_s, dolgn},
                           {u"its_osn"_s, its_osn}, {u"par1"_s, par1}, {u"par2"_s, par2}, {u"its_ds"_s, its_ds},
                           {u"v_let"_s, v_let},   {u"vpar1"_s, vpar1}, {u"vpar2"_s, vpar2}, {u"vpar3"_s, vpar3}};
        if (withCoefficient)
            all.prepend({u"koef"_s, koef});
        return all;
    }
};

void setValues(DbfTable& table, const FieldValues& values)
{
    for (const auto& [field, value] : values)
        table.setValue(field, value);
}

// What an imported SZV-6 form accrues: what the SZV-6 editor's rule (accrualOf) gives the form as
// it is stored, beside the person's other forms of the year. The one exception is "ФЛ": the
// editor charges it on the minimum wage over the form's main periods, the load on the imported
// sum within the cap like any other category, as a load of earnings states no days worked.
std::optional<AccruedContributions> importedAccrual(const RateTables& tables, const Questionnaires& persons,
                                                    const FormOfYear& form, qint64 person, const YearLedger& ledger)
{
    if (form.category != kIndividualCategory)
        return accrualOf(tables, persons, form, person, ledger, {});
    const auto rates = tables.ratesOf(CategoryGroup::Forms2010, form.category, form.described().year);
    const auto questionnaire = rates ? persons.find(person) : std::nullopt;
    if (!questionnaire)
        return std::nullopt;
    return incomeContributions(*rates, ageGroup2010(*questionnaire), {form.income, ledger.incomeBefore(form)});
}

} // namespace

std::optional<std::pair<int, int>> previousReportingPeriod(int year, int period)
{
    if (year < 2010 || (year == 2010 && period <= 1))
        return std::nullopt;
    if (year == 2010)
        return std::pair{2010, period - 1};
    if (period > 1)
        return std::pair{year, period - 1};
    return std::pair{year - 1, year - 1 == 2010 ? 2 : 4};
}

// The tables of an earnings load of a kind ("szv6", "szv4") and what every row does with them.
class EarningsTables {
    const EarningsRun& m_run;

public:
    EarningsTables(const EarningsRun& run, const QString& kind)
        : m_run(run)
        , rates(run.databasePath)
        , persons(run.databasePath)
    {
        const QString& folder = run.databasePath;
        numbers.open(folder, u"num.dbf"_s);
        header.open(folder, kind + u".dbf"_s);
        header.setIndexName(u"num_period"_s);
        mains.open(folder, kind + u"s.dbf"_s);
        mains.setIndexName(u"num_nzap"_s);
        mainIds.open(folder, kind + u"s.dbf"_s);
        mainIds.setIndexName(u"num_doc2"_s);
        extras.open(folder, kind + u"l.dbf"_s);
        extras.setIndexName(u"num_nzap"_s);
        extraIds.open(folder, kind + u"l.dbf"_s);
        extraIds.setIndexName(u"num_nzap"_s);
    }

    void log(const QString& text) { m_run.log.append(QString::number(m_run.source.recordNumber()), text); }

    // The person of the source row: by the insurance number when the row has one, else by the
    // personnel number; told when none is found, and when the number is none.
    std::optional<qint64> findPerson()
    {
        const DbfSource& source = m_run.source;
        const SourceSnils snils =
            m_run.snilsField.isEmpty() ? SourceSnils() : SourceSnils::of(source.text(m_run.snilsField));
        if (const std::optional<SnilsNote> note = noteOf(snils, {})) {
            log(note->line);
            if (note->refused)
                return std::nullopt;
        }
        const QString tabnum = m_run.tabnumField.isEmpty() ? QString() : source.text(m_run.tabnumField);
        bool found = false;
        if (snils.isNumber()) {
            found = personRecords.findBySnils(snils.text).has_value();
        } else if (!tabnum.isEmpty() && tabnum != u"0") {
            bool number = false;
            const qint64 value = tabnum.toLongLong(&number);
            orderList(u"tabnum"_s);
            found = number && standOnKey(list, {value});
        }
        if (!found) {
            log(u"Предупреждение. Не найдены анкетные данные. Данные не загружены."_s);
            return std::nullopt;
        }
        return list.value(u"num").toLongLong();
    }

    // The list in that order; rows mostly keep the one of the row before.
    void orderList(const QString& tag)
    {
        if (list.indexName().compare(tag, Qt::CaseInsensitive) != 0)
            list.setIndexName(tag);
    }

    QString storedNames() const
    {
        return list.value(u"family").toString() + u' ' + list.value(u"name").toString() + u' '
               + list.value(u"father").toString();
    }

    // The form's first main period put into editing, or a new one appended with the next id of
    // the table; told either way. The caller sets its fields and posts it.
    void placeMainPeriod(qint64 numDoc)
    {
        if (standOnKey(mains, {numDoc})) {
            mains.edit();
            log(u"Информация. Стаж заменен."_s);
            return;
        }
        const qint64 id = nextMainPeriodId(mainIds, extraIds);
        mains.append();
        mains.setValue(u"num_doc", numDoc);
        mains.setValue(u"num_doc2", id);
        log(u"Информация. Стаж добавлен."_s);
    }

    // The form found (`exists`) put into editing, or a new one appended with the next number of
    // `counter` and the fields of a new form; false, told, when an existing form is kept.
    bool openForm(bool exists, const QString& counter, const FieldValues& newForm)
    {
        if (exists && m_run.keepExisting) {
            log(u"Сообщение. Данные не загружены для "_s + storedNames() + u'.');
            return false;
        }
        if (exists) {
            header.edit();
            return true;
        }
        const qint64 number = Counter::next(numbers, counter);
        header.append();
        header.setValue(u"num_doc", number);
        setValues(header, newForm);
        return true;
    }

    // What `take` reads of the form's main period that ends last, the first of several ending
    // together; `take` stands on that period in `mains`.
    CarriedConditions latestConditions(qint64 form, const std::function<void(CarriedConditions&)>& take)
    {
        CarriedConditions carried;
        forEachOf(mains, {form}, [&] {
            const QDate end = mains.value(u"d_end").toDate();
            // An empty end is the earliest date, never later than the one held.
            if (!end.isValid() || (carried.end.isValid() && end <= carried.end))
                return;
            carried = {};
            carried.end = end;
            take(carried);
        });
        return carried;
    }

    DbfTable list;
    DbfTable questionnaires;
    // Never adds a person: an earnings row only finds one.
    PersonRecords personRecords{list, questionnaires, m_run.databasePath, [] { return qint64(0); }};
    DbfTable numbers;
    DbfTable header;
    DbfTable mains;
    DbfTable mainIds;
    DbfTable extras;
    DbfTable extraIds;
    DbfRateTables rates;
    DbfQuestionnaires persons;
    // The write locks of the tables written, held in short spells over the rows and their lines.
    LoggedSpells spells{m_run.log, [this] { return QList<DbfTable*>{&numbers, &header, &mains, &extras}; }};
};

struct Szv6EarningsLoader::Tables : EarningsTables {
    using EarningsTables::EarningsTables;
};

Szv6EarningsLoader::Szv6EarningsLoader(const EarningsRun& run, int period)
    : m_run(run)
    , m_period(period)
{
}

Szv6EarningsLoader::~Szv6EarningsLoader() = default;

void Szv6EarningsLoader::run()
{
    const std::optional<PeriodBounds> bounds = Granitsy_perioda(m_run.year, m_period);
    const std::optional<std::pair<int, int>> previous = previousReportingPeriod(m_run.year, m_period);
    Tables t(m_run, u"szv6"_s);
    DbfDataset mainSet;
    DbfDataset extraSet;
    mainSet.open(m_run.databasePath, u"szv6s.dbf"_s);
    mainSet.setIndexName(u"num_nzap"_s);
    extraSet.open(m_run.databasePath, u"szv6l.dbf"_s);
    extraSet.setIndexName(u"num_nzap"_s);
    // The SPV-1 forms of the year take their part of its cap too.
    DbfDataset spvForms;
    spvForms.open(m_run.databasePath, u"spv.dbf"_s);
    spvForms.setIndexName(u"num_period"_s);
    DbfSource& source = m_run.source;
    // The page's category and year are the same for every row: their rates are read once.
    const RunRateTables rates(t.rates);

    EventBreaks events;
    for (source.first(); !source.atEnd(); source.next(), events.take()) {
        const auto remarks = qScopeGuard([&] { logTextRemarks(source, m_run.log); });
        CarriedConditions carried;
        const std::optional<qint64> person = t.findPerson();
        if (!person)
            continue;
        t.spells.hold();
        if (previous && standOnKey(t.header, {*person, previous->first, previous->second, formKind::initial})) {
            // The first preferential row of that period.
            carried = t.latestConditions(t.header.value(u"num_doc").toLongLong(), [&t](CarriedConditions& c) {
                if (standOnKey(t.extras, {t.mains.value(u"num_doc2").toLongLong()}))
                    c.take(t.extras, true);
            });
        }

        // One walk over the person's forms that can state the year's income, for the cap of the
        // year, finds the last initial form of the period too.
        QList<FormOfYear> personsForms;
        std::optional<DbfTable::Bookmark> loaded;
        t.header.setRangeValues({*person, m_run.year}, {*person, kLastYear});
        for (t.header.first(); !t.header.eof(); t.header.next()) {
            const FormOfYear form = formOfYear(t.header);
            if (form.made == ReportingPeriod{m_run.year, m_period} && form.kind == formKind::initial)
                loaded = t.header.bookmark();
            personsForms.append(form);
        }
        t.header.cancelRange();
        personsForms += formsOfPerson(spvForms, *person, m_run.year);
        const bool exists = loaded && t.header.gotoBookmark(*loaded);
        if (!t.openForm(exists, u"num_szv6"_s,
                        {{u"num"_s, *person}, {u"check"_s, false}, {u"kateg"_s, m_run.category},
                         {u"tip_sved"_s, formKind::initial}, {u"d_zapol"_s, m_run.changeDate}, {u"tip_szv"_s, 2},
                         {u"tip_stag"_s, 2}, {u"period"_s, m_run.year}, {u"kvartal"_s, m_period}}))
            continue;
        try {
            t.header.setValue(u"dohod", source.number(m_run.sumField));
        } catch (const SourceValueError&) {
            t.log(u"Ошибка. Сумма не загружена."_s);
        }
        // The form as it is to be stored, a kept income included, so that it holds what its
        // editor computes for it.
        const AccruedContributions accrued =
            importedAccrual(rates, t.persons, formOfYear(t.header), *person, YearLedger(personsForms))
                .value_or(AccruedContributions{});
        setValues(t.header, {{u"strah"_s, accrued.strah}, {u"nakop"_s, accrued.nakop},
                             {u"str_upl"_s, accrued.strah}, {u"nak_upl"_s, accrued.nakop}});
        t.log(u"Информация. Данные загружены для "_s + t.storedNames());
        if (!m_run.addService || !bounds) {
            t.header.post();
            continue;
        }
        // The form is posted once, with the kind of service its periods give it.

        const qint64 form = t.header.value(u"num_doc").toLongLong();
        t.placeMainPeriod(form);
        setValues(t.mains, {{u"n_zap"_s, 1}, {u"d_beg"_s, bounds->first}, {u"d_end"_s, bounds->last}});
        t.mains.post();
        const qint64 mainId = t.mains.value(u"num_doc2").toLongLong();
        if (!carried.isEmpty()) {
            if (standOnKey(t.extras, {mainId})) {
                t.extras.edit();
                t.log(u"Информация. Льготные условия заменены."_s);
            } else {
                t.extras.append();
                t.log(u"Информация. Льготные уловия добавлены."_s);
            }
            // The row takes its main period's dates, as the SZV-6 editor keeps them.
            setValues(t.extras, {{u"num_doc"_s, form}, {u"num_doc2"_s, mainId}, {u"n_zap"_s, 1},
                                 {u"d_beg"_s, bounds->first}, {u"d_end"_s, bounds->last}});
            setValues(t.extras, carried.values(true));
            t.extras.post();
        }
        const ServiceType type = Opred_tip_stag_2010(form, mainSet, extraSet);
        setValues(t.header, {{u"tip_szv"_s, type.Tip_szv}, {u"ter_us"_s, type.Ter_us}, {u"tip_stag"_s, type.Tip_stag},
                             {u"its_ds"_s, type.Its_ds}, {u"v_let"_s, type.V_let}, {u"koef"_s, type.Koef}});
        t.header.post();
    }
    t.spells.release();
}

struct Szv4EarningsLoader::Tables : EarningsTables {
    using EarningsTables::EarningsTables;
};

Szv4EarningsLoader::Szv4EarningsLoader(const EarningsRun& run, Szv4Columns columns, const IniFile& databaseIni)
    : m_run(run)
    , m_columns(std::move(columns))
    , m_databaseIni(databaseIni)
{
}

Szv4EarningsLoader::~Szv4EarningsLoader() = default;

void Szv4EarningsLoader::run()
{
    const QString yearText = QString::number(m_run.year);
    Tables t(m_run, u"szv4"_s);
    DbfSource& source = m_run.source;

    EventBreaks events;
    for (source.first(); !source.atEnd(); source.next(), events.take()) {
        const auto remarks = qScopeGuard([&] { logTextRemarks(source, m_run.log); });
        CarriedConditions carried;
        const std::optional<qint64> person = t.findPerson();
        if (!person)
            continue;
        t.spells.hold();
        if (standOnKey(t.header, {*person, m_run.year - 1, formKind::initial})) {
            // The main period's own conditions, without its coefficient.
            carried = t.latestConditions(t.header.value(u"num_doc").toLongLong(),
                                         [&t](CarriedConditions& c) { c.take(t.mains, false); });
        }

        QString rowYear;
        try {
            rowYear = source.text(m_columns.yearField);
        } catch (const SourceValueError&) {
        }
        if (rowYear != yearText) {
            t.log(u"Предупреждение. Не совпадает год в базе данных с выбранным периодом. Данные не загружены."_s);
            continue;
        }

        const int year = m_run.year;
        const bool exists = standOnKey(t.header, {*person, year, formKind::initial}, KeyMatch::Last,
                                       [year](const DbfTable& form) { return form.value(u"period").toInt() == year; });
        if (!t.openForm(exists, u"num_szv4"_s,
                        {{u"num"_s, *person}, {u"check"_s, false}, {u"kateg"_s, m_run.category},
                         {u"tip_sved"_s, formKind::initial}, {u"d_zapol"_s, m_run.changeDate}, {u"tip_szv"_s, 2},
                         {u"tip_stag"_s, 2}}))
            continue;

        enum class Reading { Integer, Number, Text };
        const struct {
            const QString& field;
            QStringView target;
            Reading reading;
            QStringView message;
        } columns[] = {
            {m_columns.yearField, u"period", Reading::Integer,
             u"Ошибка. Год не загружен, из-за этого вся строка данных не будет загружена"},
            {m_run.sumField, u"dohod", Reading::Number, u"Ошибка. Сумма не загружена."},
            {m_columns.sickMonthsField, u"netr_mes", Reading::Integer, u"Ошибка. Месяцы больничных не загружены."},
            {m_columns.sickDaysField, u"netr_day", Reading::Integer, u"Ошибка. Дни больничных не загружены."},
            {m_columns.leaveMonthsField, u"otp_mes", Reading::Integer, u"Ошибка. Месяцы отпуска не загружены."},
            {m_columns.leaveDaysField, u"otp_day", Reading::Integer, u"Ошибка. Дни отпуска не загружены."},
            {m_columns.additionalTariffField, u"doptarif", Reading::Text, u"Ошибка. Доп.тариф не загружен не загружены."},
        };
        for (const auto& column : columns) {
            if (column.field.isEmpty())
                continue;
            try {
                switch (column.reading) {
                case Reading::Integer:
                    t.header.setValue(column.target, source.integer(column.field));
                    break;
                case Reading::Number:
                    t.header.setValue(column.target, source.number(column.field));
                    break;
                case Reading::Text:
                    t.header.setValue(column.target, source.text(column.field));
                    break;
                }
            } catch (const SourceValueError&) {
                t.log(column.message.toString());
            } catch (const DbfError& error) {
                if (error.kind() != DbfError::Kind::BadValue)
                    throw;
                t.log(column.message.toString());
            }
        }

        Szv4Form form;
        form.kateg = m_run.category;
        form.year = year;
        form.num = *person;
        try {
            form.dohod = source.number(m_run.sumField);
        } catch (const SourceValueError&) {
        }
        if (!m_columns.additionalTariffField.isEmpty()) {
            try {
                form.doptarif = source.text(m_columns.additionalTariffField);
            } catch (const SourceValueError&) {
            }
        }
        const Szv4Contributions contributions = Rasch_vznos_2002(t.rates, t.persons, regressiveScale(m_databaseIni),
                                                                  form, {}, ContributionAmounts::Unrounded);
        setValues(t.header, {{u"strah"_s, contributions.strah}, {u"nakop"_s, contributions.nakop},
                             {u"dop"_s, contributions.dop}});
        if (t.header.value(u"period").toInt() == 0) {
            // A form without its year is not kept; its number stays drawn.
            t.header.cancel();
            t.log(u"Информация. Данные не загружены из-за ошибки в расчетном периоде."_s);
            continue;
        }
        t.header.post();
        t.log(u"Информация. Данные загружены для "_s + t.storedNames());
        if (!m_run.addService)
            continue;

        const qint64 numDoc = t.header.value(u"num_doc").toLongLong();
        t.placeMainPeriod(numDoc);
        setValues(t.mains, {{u"n_zap"_s, 1}, {u"d_beg"_s, QDate(year, 1, 1)}, {u"d_end"_s, QDate(year, 12, 31)}});
        setValues(t.mains, carried.values(false));
        t.mains.post();

        // The form's kind and conditions from all its main periods and their preferential rows.
        int kind = 2;
        int preferential = 2;
        QString territorial;
        QString decree;
        QString longService;
        int periods = 0;
        forEachOf(t.mains, {numDoc}, [&] {
            ++periods;
            const auto text = [&](QStringView field) { return t.mains.value(field).toString(); };
            const auto number = [&](QStringView field) { return static_cast<int>(t.mains.value(field).toDouble()); };
            if (!text(u"us_tr").isEmpty() || !text(u"kps").isEmpty() || !text(u"its_osn").isEmpty()
                || !text(u"v_let").isEmpty() || number(u"par1") != 0 || number(u"par2") != 0 || number(u"vpar1") != 0
                || number(u"vpar2") != 0 || number(u"vpar3") != 0)
                kind = preferential = 1;
            if (!text(u"its_ds").isEmpty()) {
                kind = 1;
                decree = text(u"its_ds");
            }
            if (!text(u"ter_us").isEmpty()) {
                kind = 1;
                territorial = text(u"ter_us");
            }
            if (!text(u"v_let").isEmpty())
                longService = text(u"v_let");
            forEachOf(t.extras, {t.mains.value(u"num_doc2").toLongLong()}, [&] {
                kind = 1;
                const auto extra = [&](QStringView field) { return t.extras.value(field).toString(); };
                if (!extra(u"ter_us").isEmpty())
                    territorial = extra(u"ter_us");
                if (!extra(u"its_ds").isEmpty()) {
                    decree = extra(u"its_ds");
                    preferential = 1;
                }
                if (!extra(u"v_let").isEmpty()) {
                    longService = extra(u"v_let");
                    preferential = 1;
                }
            });
        });
        if (periods > 1)
            kind = 1;
        standOnKey(t.header, {*person, year, formKind::initial}, KeyMatch::Last,
                   [year](const DbfTable& f) { return f.value(u"period").toInt() == year; });
        t.header.edit();
        setValues(t.header, {{u"tip_szv"_s, kind}, {u"ter_us"_s, territorial}, {u"tip_stag"_s, preferential},
                             {u"its_ds"_s, decree}, {u"v_let"_s, longService}});
        t.header.post();
    }
    t.spells.release();
}

} // namespace vorn

#pragma once

// The older program's SZV-K files as its form import reads them: DB_K with SZK, SZK1S, SZK1L,
// PROF and ORG, beside DB_VORN\WORKER.DAT and TARBEL.INI of TarbelFolders.h. Whole numbers are
// LONG, coefficients and fractional parameters REAL, codes and names texts, dates LONG day
// counts whose stored names hold DAT. As in the form files of TarbelFormFolders.h, a number or
// date given as a QString turns its field into a text field of the file, every record then
// holding its value as text (a date dd.MM.yyyy), so that a load meets a value it cannot read.

#include "tests/import/ClarionFiles.h"
#include "tests/import/TarbelFormFolders.h"
#include "tests/import/TarbelFolders.h"

#include <QDate>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace vorn::test::tarbel {

// A number or date of a record: a number, a QDate, a QString that the field then holds as
// text, or none (the count 0, no date).
using Cell = QVariant;

// SZK.DAT: one SZV-K header.
struct SzvKForm {
    Cell tab = 0;
    Cell nform = 1;
    QString tpf = QStringLiteral("ИСХД");
    QString rks;
    Cell koef = 0.0;
    Cell year = 0;
    Cell month = 0;
    Cell days = 0;
    Cell datered = QDate(2001, 3, 15);
    quint8 status = 0x01; // 0x10 deleted
};

// SZK1S.DAT: a main period with its organisation.
struct SzvKPeriod {
    Cell tab = 0;
    Cell nform = 1;
    Cell npred = 0;
    Cell orderd = 1;
    QString vtd;
    Cell orderp = 1;
    Cell dateFrom;
    Cell dateTo;
    QString rks;
    Cell koef = 0.0;
    QString ut;
    QString vo3;
    QString so;
    Cell sd1 = 0;
    Cell sd2 = 0;
    QString sd3;
    QString vo;
    Cell vo1 = 0;
    Cell vo2 = 0;
    Cell vo3s = 0.0;
    Cell nprofs = 0;
    quint8 status = 0x01;
};

// SZK1L.DAT: a preferential period of the main period with the same orderp.
struct SzvKPreference {
    Cell tab = 0;
    Cell nform = 1;
    Cell orderp = 1;
    Cell ordern = 1;
    QString rks;
    Cell koef = 0.0;
    QString ut;
    QString vo3;
    QString vo;
    Cell vo1 = 0;
    Cell vo2 = 0;
    QString vo3s;
    QString vi;
    Cell vi1 = 0;
    Cell vi2 = 0;
    Cell vi3 = 0.0;
    Cell dolgn = 0;
    quint8 status = 0x01;
};

struct SzvKFolder {
    QList<Worker> workers;             // DB_VORN\WORKER.DAT
    QList<SzvKForm> forms;
    QList<SzvKPeriod> periods;
    QList<SzvKPreference> preferences;
    QList<Code> professions;           // PROF.DAT
    QList<Code> organisations;         // ORG.DAT
    QByteArray missingField;           // a stored name ("SZS:NPROFS") left out of its file
};

inline clarion::DatFile szvkFormFile(const SzvKFolder& f)
{
    using namespace detail;
    return formFile(
        f.forms,
        [](const SzvKForm& r) -> QList<FormColumn> {
            return {{"SZK:TAB_NUM", Kind::Whole, r.tab},
                    {"SZK:NFORM", Kind::Whole, r.nform},
                    {"SZK:TPF", Kind::Text, r.tpf, 6},
                    {"SZK:RKS", Kind::Text, r.rks, 10},
                    {"SZK:KOEF", Kind::Sum, r.koef},
                    {"SZK:YEAR", Kind::Whole, r.year},
                    {"SZK:MONTH", Kind::Whole, r.month},
                    {"SZK:DAYS", Kind::Whole, r.days},
                    {"SZK:DATERED", Kind::Date, r.datered}};
        },
        f.missingField);
}

inline clarion::DatFile szvkPeriodFile(const SzvKFolder& f)
{
    using namespace detail;
    return formFile(
        f.periods,
        [](const SzvKPeriod& r) -> QList<FormColumn> {
            return {{"SZS:TAB_NUM", Kind::Whole, r.tab},
                    {"SZS:NFORM", Kind::Whole, r.nform},
                    {"SZS:NPRED", Kind::Whole, r.npred},
                    {"SZS:ORDERD", Kind::Whole, r.orderd},
                    {"SZS:VTD", Kind::Text, r.vtd, 10},
                    {"SZS:ORDERP", Kind::Whole, r.orderp},
                    {"SZS:DATE_FROM", Kind::Date, r.dateFrom},
                    {"SZS:DATE_TO", Kind::Date, r.dateTo},
                    {"SZS:RKS", Kind::Text, r.rks, 10},
                    {"SZS:KOEF", Kind::Sum, r.koef},
                    {"SZS:UT", Kind::Text, r.ut, 10},
                    {"SZS:VO3", Kind::Text, r.vo3, 14},
                    {"SZS:SO", Kind::Text, r.so, 10},
                    {"SZS:SD1", Kind::Whole, r.sd1},
                    {"SZS:SD2", Kind::Whole, r.sd2},
                    {"SZS:SD3", Kind::Text, r.sd3, 10},
                    {"SZS:VO", Kind::Text, r.vo, 10},
                    {"SZS:VO1", Kind::Whole, r.vo1},
                    {"SZS:VO2", Kind::Whole, r.vo2},
                    {"SZS:VO3S", Kind::Sum, r.vo3s},
                    {"SZS:NPROFS", Kind::Whole, r.nprofs}};
        },
        f.missingField);
}

inline clarion::DatFile szvkPreferenceFile(const SzvKFolder& f)
{
    using namespace detail;
    return formFile(
        f.preferences,
        [](const SzvKPreference& r) -> QList<FormColumn> {
            return {{"SZL:TAB_NUM", Kind::Whole, r.tab},
                    {"SZL:NFORM", Kind::Whole, r.nform},
                    {"SZL:ORDERP", Kind::Whole, r.orderp},
                    {"SZL:ORDERN", Kind::Whole, r.ordern},
                    {"SZL:RKS", Kind::Text, r.rks, 10},
                    {"SZL:KOEF", Kind::Sum, r.koef},
                    {"SZL:UT", Kind::Text, r.ut, 10},
                    {"SZL:VO3", Kind::Text, r.vo3, 14},
                    {"SZL:VO", Kind::Text, r.vo, 10},
                    {"SZL:VO1", Kind::Whole, r.vo1},
                    {"SZL:VO2", Kind::Whole, r.vo2},
                    {"SZL:VO3S", Kind::Text, r.vo3s, 10},
                    {"SZL:VI", Kind::Text, r.vi, 10},
                    {"SZL:VI1", Kind::Whole, r.vi1},
                    {"SZL:VI2", Kind::Whole, r.vi2},
                    {"SZL:VI3", Kind::Sum, r.vi3},
                    {"SZL:DOLGN", Kind::Whole, r.dolgn}};
        },
        f.missingField);
}

inline QString dbK(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("DB_K"));
}

// The five files in <folder>/DB_K and WORKER.DAT in <folder>/DB_VORN (of that folder's files
// the only one the SZV-K load reads); a file named in `skip` ("SZK1L", "WORKER") is not written.
inline void writeSzvKFolder(const QString& folder, const SzvKFolder& f, const QStringList& skip = {})
{
    const QString db = dbK(folder);
    QDir().mkpath(db);
    const std::pair<QString, clarion::DatFile> files[] = {
        {QStringLiteral("SZK"), szvkFormFile(f)},
        {QStringLiteral("SZK1S"), szvkPeriodFile(f)},
        {QStringLiteral("SZK1L"), szvkPreferenceFile(f)},
        {QStringLiteral("PROF"), codeFile(f.professions, Numbers::Longs, "PRF", "NAME", f.missingField)},
        {QStringLiteral("ORG"), codeFile(f.organisations, Numbers::Longs, "ORG", "NAME", f.missingField)},
    };
    for (const auto& [name, dat] : files) {
        if (!skip.contains(name))
            clarion::write(db, name, dat);
    }
    Folder workers;
    workers.workers = f.workers;
    workers.missingField = f.missingField;
    writeFolder(folder, workers, skip + QStringList{QStringLiteral("ANKET"), QStringLiteral("OTDEL"), QStringLiteral("DOLGN")});
}

} // namespace vorn::test::tarbel

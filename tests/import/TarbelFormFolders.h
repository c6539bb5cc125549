#pragma once

// The older program's form files in DB_VORN as its SZV-4, SZV-1 and SZV-3 loads read them:
// SZW4 (an SZV-4 form a record), SZW1 (an SZV-1 or SZV-3 form a record), SZW1S (main service
// periods) and SZW1L (preferential periods of a main period), beside the employees and
// positions of TarbelFolders.h. Whole numbers are LONG, sums and coefficients REAL, texts type
// 3 fields of our own widths, dates LONG fields whose stored names hold DAT. A text given where
// a number or a date belongs makes that field a text field of its file, so that a record can
// carry what reads as neither; the file's other records then hold theirs as texts that do
// read (a date as dd.MM.yyyy).

#include "tests/import/TarbelFolders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vorn::test::tarbel {

// Values typed QVariant take a number, a QDate, or a QString that may not read as either;
// none gives the zero bytes of the field (0, or no date), or blanks in a field made a text.

struct Szv4Form {
    qint64 tab = 0;
    qint64 year = 2002;
    QString tpf = QStringLiteral("ИСХД");
    QString tpkor;
    QString tprd;
    QString kdt;
    QVariant sum;
    QVariant sStrx;
    QVariant sNakp;
    QVariant sDop;
    QVariant bolM;
    QVariant bolD;
    QVariant otpM;
    QVariant otpD;
    QVariant pSum;
    QVariant pStrx;
    QVariant pNakp;
    QVariant datered;
    quint8 status = 0x01; // 0x10 deleted
};

struct Szv1Form {
    qint64 tab = 0;
    qint64 year = 2001;
    qint64 kwart = 1;
    QString tpf = QStringLiteral("ИСХД");
    QString tprd;
    QString kdt;
    QString katpfr;
    QVariant summaPrd;
    QVariant summaStr;
    QString tmoney;
    QString numdog;
    QVariant datedog;
    QString tpay;
    QVariant datered;
    quint8 status = 0x01;
};

struct MainPeriod {
    qint64 tab = 0;
    qint64 year = 2002;
    qint64 orderp = 1;
    QVariant dateFrom;
    QVariant dateTo;
    QString rks;
    QVariant koef;
    QString ut;
    QString vo3;
    QString so;
    QVariant sd1;
    QVariant sd2;
    QString sd3;
    QString vo;
    QVariant vo1;
    QVariant vo2;
    QVariant vo3s;
    qint64 dolgn = 0;
    quint8 status = 0x01;
};

struct PreferentialPeriod {
    qint64 tab = 0;
    qint64 year = 2002;
    qint64 orderp = 1;
    qint64 ordern = 1;
    QString rks;
    QString ut;
    QString vo3;
    QString vo;
    QVariant vo1;
    QVariant vo2;
    QString vo3s;
    QString vi;
    QVariant vi1;
    QVariant vi2;
    QVariant vi3;
    qint64 dolgn = 0;
    quint8 status = 0x01;
};

struct FormFolder {
    Folder staff;         // WORKER and DOLGN (ANKET and OTDEL go along, as the staff gives them)
    QList<Szv4Form> szv4;
    QList<Szv1Form> szv1;
    QList<MainPeriod> mains;
    QList<PreferentialPeriod> preferentials;
    QByteArray missingField; // a stored name ("SZS:KOEF") left out of its form file
};

namespace detail {

enum class Kind { Whole, Sum, Date, Text };

struct FormColumn {
    QByteArray name;
    Kind kind = Kind::Text;
    QVariant value;
    int width = 0; // of a text
};

constexpr int kNumberTextWidth = 20;

inline bool givenAsText(const FormColumn& column)
{
    return column.kind != Kind::Text && column.value.typeId() == QMetaType::QString;
}

inline clarion::Field formField(const FormColumn& column, bool asText)
{
    if (asText || column.kind == Kind::Text)
        return text(column.name, asText ? kNumberTextWidth : column.width);
    return {column.kind == Kind::Sum ? clarion::Real : clarion::Long, column.name};
}

inline QVariant formValue(const FormColumn& column, bool asText)
{
    if (!asText || column.value.isNull())
        return column.value;
    if (column.value.typeId() == QMetaType::QDate)
        return column.value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return column.value.toString();
}

// The file of the rows, a field a text field when any row gives a text where it expects a
// number or a date.
template <class Row, class Columns>
clarion::DatFile formFile(const QList<Row>& rows, Columns columns, const QByteArray& missing)
{
    QList<bool> asText(columns(Row{}).size(), false);
    for (const Row& row : rows) {
        const QList<FormColumn> values = columns(row);
        for (qsizetype i = 0; i < values.size(); ++i)
            asText[i] = asText[i] || givenAsText(values[i]);
    }
    return fileOf(
        rows,
        [&](const Row& row) {
            QList<Column> stored;
            const QList<FormColumn> values = columns(row);
            for (qsizetype i = 0; i < values.size(); ++i)
                stored << Column{formField(values[i], asText[i]), formValue(values[i], asText[i])};
            return stored;
        },
        missing);
}

} // namespace detail

inline clarion::DatFile szv4File(const QList<Szv4Form>& forms, const QByteArray& missing = {})
{
    using detail::Kind;
    return detail::formFile(
        forms,
        [](const Szv4Form& r) -> QList<detail::FormColumn> {
            return {{"SZ4:TAB_NUM", Kind::Whole, r.tab},     {"SZ4:YEAR", Kind::Whole, r.year},
                    {"SZ4:TPF", Kind::Text, r.tpf, 6},       {"SZ4:TPKOR", Kind::Text, r.tpkor, 6},
                    {"SZ4:TPRD", Kind::Text, r.tprd, 4},     {"SZ4:KDT", Kind::Text, r.kdt, 4},
                    {"SZ4:SUM", Kind::Sum, r.sum},           {"SZ4:S_STRX", Kind::Sum, r.sStrx},
                    {"SZ4:S_NAKP", Kind::Sum, r.sNakp},      {"SZ4:S_DOP", Kind::Sum, r.sDop},
                    {"SZ4:BOL_M", Kind::Whole, r.bolM},      {"SZ4:BOL_D", Kind::Whole, r.bolD},
                    {"SZ4:OTP_M", Kind::Whole, r.otpM},      {"SZ4:OTP_D", Kind::Whole, r.otpD},
                    {"SZ4:P_SUM", Kind::Sum, r.pSum},        {"SZ4:P_STRX", Kind::Sum, r.pStrx},
                    {"SZ4:P_NAKP", Kind::Sum, r.pNakp},      {"SZ4:DATERED", Kind::Date, r.datered}};
        },
        missing);
}

inline clarion::DatFile szv1File(const QList<Szv1Form>& forms, const QByteArray& missing = {})
{
    using detail::Kind;
    return detail::formFile(
        forms,
        [](const Szv1Form& r) -> QList<detail::FormColumn> {
            return {{"SZ1:TAB_NUM", Kind::Whole, r.tab},        {"SZ1:YEAR", Kind::Whole, r.year},
                    {"SZ1:KWART", Kind::Whole, r.kwart},        {"SZ1:TPF", Kind::Text, r.tpf, 6},
                    {"SZ1:TPRD", Kind::Text, r.tprd, 4},        {"SZ1:KDT", Kind::Text, r.kdt, 4},
                    {"SZ1:KATPFR", Kind::Text, r.katpfr, 40},   {"SZ1:SUMMAPRD", Kind::Sum, r.summaPrd},
                    {"SZ1:SUMMASTR", Kind::Sum, r.summaStr},    {"SZ1:TMONEY", Kind::Text, r.tmoney, 10},
                    {"SZ1:NUMDOG", Kind::Text, r.numdog, 20},   {"SZ1:DATEDOG", Kind::Date, r.datedog},
                    {"SZ1:TPAY", Kind::Text, r.tpay, 6},        {"SZ1:DATERED", Kind::Date, r.datered}};
        },
        missing);
}

inline clarion::DatFile mainPeriodFile(const QList<MainPeriod>& periods, const QByteArray& missing = {})
{
    using detail::Kind;
    return detail::formFile(
        periods,
        [](const MainPeriod& r) -> QList<detail::FormColumn> {
            return {{"SZS:TAB_NUM", Kind::Whole, r.tab},      {"SZS:YEAR", Kind::Whole, r.year},
                    {"SZS:ORDERP", Kind::Whole, r.orderp},    {"SZS:DATE_FROM", Kind::Date, r.dateFrom},
                    {"SZS:DATE_TO", Kind::Date, r.dateTo},    {"SZS:RKS", Kind::Text, r.rks, 10},
                    {"SZS:KOEF", Kind::Sum, r.koef},          {"SZS:UT", Kind::Text, r.ut, 10},
                    {"SZS:VO3", Kind::Text, r.vo3, 14},       {"SZS:SO", Kind::Text, r.so, 10},
                    {"SZS:SD1", Kind::Whole, r.sd1},          {"SZS:SD2", Kind::Whole, r.sd2},
                    {"SZS:SD3", Kind::Text, r.sd3, 10},       {"SZS:VO", Kind::Text, r.vo, 10},
                    {"SZS:VO1", Kind::Whole, r.vo1},          {"SZS:VO2", Kind::Whole, r.vo2},
                    {"SZS:VO3S", Kind::Sum, r.vo3s},          {"SZS:DOLGN", Kind::Whole, r.dolgn}};
        },
        missing);
}

inline clarion::DatFile preferentialPeriodFile(const QList<PreferentialPeriod>& periods, const QByteArray& missing = {})
{
    using detail::Kind;
    return detail::formFile(
        periods,
        [](const PreferentialPeriod& r) -> QList<detail::FormColumn> {
            return {{"SZL:TAB_NUM", Kind::Whole, r.tab},   {"SZL:YEAR", Kind::Whole, r.year},
                    {"SZL:ORDERP", Kind::Whole, r.orderp}, {"SZL:ORDERN", Kind::Whole, r.ordern},
                    {"SZL:RKS", Kind::Text, r.rks, 10},    {"SZL:UT", Kind::Text, r.ut, 10},
                    {"SZL:VO3", Kind::Text, r.vo3, 14},    {"SZL:VO", Kind::Text, r.vo, 10},
                    {"SZL:VO1", Kind::Whole, r.vo1},       {"SZL:VO2", Kind::Whole, r.vo2},
                    {"SZL:VO3S", Kind::Text, r.vo3s, 10},  {"SZL:VI", Kind::Text, r.vi, 10},
                    {"SZL:VI1", Kind::Whole, r.vi1},       {"SZL:VI2", Kind::Whole, r.vi2},
                    {"SZL:VI3", Kind::Sum, r.vi3},         {"SZL:DOLGN", Kind::Whole, r.dolgn}};
        },
        missing);
}

// The staff files and the four form files in <folder>/DB_VORN, each written even when it has
// no record; a file named in `skip` ("SZW1S", "WORKER") is not written.
inline void writeFormFolder(const QString& folder, const FormFolder& f, const QStringList& skip = {})
{
    writeFolder(folder, f.staff, skip);
    const QString db = dbVorn(folder);
    const std::pair<QString, clarion::DatFile> files[] = {
        {QStringLiteral("SZW4"), szv4File(f.szv4, f.missingField)},
        {QStringLiteral("SZW1"), szv1File(f.szv1, f.missingField)},
        {QStringLiteral("SZW1S"), mainPeriodFile(f.mains, f.missingField)},
        {QStringLiteral("SZW1L"), preferentialPeriodFile(f.preferentials, f.missingField)},
    };
    for (const auto& [name, dat] : files) {
        if (!skip.contains(name))
            clarion::write(db, name, dat);
    }
}

} // namespace vorn::test::tarbel

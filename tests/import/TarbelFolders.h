#pragma once

// The older program's folder as the person import reads it: DB_VORN with WORKER, ANKET, OTDEL
// and DOLGN, and TARBEL.INI, written through the data-file generator. Texts are type 3 fields
// of our own widths, `bday` a text, `date_off` a LONG date (its name holds DAT), `docday` and
// `saydoc` day counts; the other numbers take the types of the folder's Numbers.

#include "platform/text/Codepage.h"
#include "tests/import/ClarionFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>
#include <utility>

namespace vorn::test::tarbel {

// The types of the numbers that the files leave open: all LONG as the older program has them,
// or other types and widths that a reader must take alike.
enum class Numbers { Longs, RealsAndShorts, Decimals };

inline const char* numbersName(Numbers numbers)
{
    switch (numbers) {
    case Numbers::Longs: return "Longs";
    case Numbers::RealsAndShorts: return "RealsAndShorts";
    case Numbers::Decimals: return "Decimals";
    }
    return "";
}

// A number field of the folder by its stored name's part after the colon.
inline clarion::Field numberField(Numbers numbers, const QByteArray& prefix, const QByteArray& name)
{
    using namespace clarion;
    const QByteArray stored = prefix + ':' + name;
    if (numbers == Numbers::Longs)
        return {Long, stored};
    const bool reals = numbers == Numbers::RealsAndShorts;
    if (name == "REGNOMER")
        return reals ? Field{Real, stored} : Field{Decimal, stored, 7, -1, 13, 0};
    if (name == "TAB_NUMB")
        return reals ? Field{Short, stored} : Field{Decimal, stored, 3, -1, 5, 0};
    if (name == "OTDEL" || name == "KOD")
        return reals ? Field{Byte, stored} : Field{Short, stored};
    if (name == "POST")
        return reals ? Field{Short, stored} : Field{Decimal, stored, 2, -1, 3, 0};
    // The day counts.
    return reals ? Field{Real, stored} : Field{Decimal, stored, 4, -1, 7, 0};
}

struct Worker {
    qint64 tab = 0;
    QString fio1;
    QString fio2;
    QString fio3;
    qint64 regnomer = 0;
    QString pol = QStringLiteral("М");
    QString bday;
    qint64 otdel = 0;
    qint64 post = 0;
    QDate dateOff; // none: the count 0
    QString tbday;
    qint64 saydoc = 0;
    quint8 status = 0x01; // 0x10 deleted
};

struct Questionnaire {
    qint64 tab = 0;
    QString tmbday;
    QString city;
    QString depart;
    QString region;
    QString country;
    QString gragd;
    QString docKod;
    QString docum;
    QString seria;
    QString seria2;
    QString docnomer;
    qint64 docday = 0;
    QString putdoc;
    QString adres;
    QString adrF;
    QString telephon;
    quint8 status = 0x01;
};

struct Code {
    qint64 kod = 0;
    QString name;
    quint8 status = 0x01;
};

struct Folder {
    QList<Worker> workers;
    QList<Questionnaire> questionnaires;
    QList<Code> departments;
    QList<Code> positions;
    Numbers numbers = Numbers::Longs;
    QByteArray missingField; // a stored name ("WRK:SAYDOC") left out of its file
};

namespace detail {

using Column = std::pair<clarion::Field, QVariant>;

inline clarion::Field text(const QByteArray& name, int width)
{
    return {clarion::String, name, width};
}

// The file's fields and each record's values, without the field the folder leaves out.
inline clarion::DatFile file(const QList<QList<Column>>& records, const QList<clarion::Field>& fields,
                             const QList<quint8>& statuses, const QByteArray& missing)
{
    clarion::DatFile dat;
    for (const clarion::Field& field : fields) {
        if (field.name != missing)
            dat.fields << field;
    }
    for (qsizetype r = 0; r < records.size(); ++r) {
        clarion::Record record;
        record.status = statuses[r];
        for (const Column& column : records[r]) {
            if (column.first.name != missing)
                record.values << column.second;
        }
        dat.records << record;
    }
    return dat;
}

template <class Row, class Columns>
clarion::DatFile fileOf(const QList<Row>& rows, Columns columns, const QByteArray& missing)
{
    QList<QList<Column>> records;
    QList<quint8> statuses;
    for (const Row& row : rows) {
        records << columns(row);
        statuses << row.status;
    }
    QList<clarion::Field> fields;
    for (const Column& column : columns(Row{}))
        fields << column.first;
    return file(records, fields, statuses, missing);
}

} // namespace detail

inline clarion::DatFile workerFile(const Folder& f)
{
    using detail::text;
    const auto number = [&f](const QByteArray& name) { return numberField(f.numbers, "WRK", name); };
    return detail::fileOf(
        f.workers,
        [&](const Worker& w) -> QList<detail::Column> {
            return {{number("REGNOMER"), w.regnomer},
                    {number("TAB_NUMB"), w.tab},
                    {text("WRK:FIO1", 20), w.fio1},
                    {text("WRK:FIO2", 15), w.fio2},
                    {text("WRK:FIO3", 20), w.fio3},
                    {text("WRK:POL", 1), w.pol},
                    {text("WRK:BDAY", 10), w.bday},
                    {number("OTDEL"), w.otdel},
                    {number("POST"), w.post},
                    {{clarion::Long, "WRK:DATE_OFF"}, w.dateOff.isValid() ? QVariant(w.dateOff) : QVariant(0)},
                    {text("WRK:TBDAY", 10), w.tbday},
                    {number("SAYDOC"), w.saydoc}};
        },
        f.missingField);
}

inline clarion::DatFile questionnaireFile(const Folder& f)
{
    using detail::text;
    return detail::fileOf(
        f.questionnaires,
        [&](const Questionnaire& q) -> QList<detail::Column> {
            return {{numberField(f.numbers, "ANK", "TAB_NUMB"), q.tab},
                    {text("ANK:TMBDAY", 12), q.tmbday},
                    {text("ANK:CITY", 20), q.city},
                    {text("ANK:DEPART", 20), q.depart},
                    {text("ANK:REGION", 20), q.region},
                    {text("ANK:COUNTRY", 20), q.country},
                    {text("ANK:GRAGD", 20), q.gragd},
                    {text("ANK:DOC_KOD", 14), q.docKod},
                    {text("ANK:DOCUM", 30), q.docum},
                    {text("ANK:SERIA", 5), q.seria},
                    {text("ANK:SERIA2", 5), q.seria2},
                    {text("ANK:DOCNOMER", 8), q.docnomer},
                    {numberField(f.numbers, "ANK", "DOCDAY"), q.docday},
                    {text("ANK:PUTDOC", 40), q.putdoc},
                    {text("ANK:ADRES", 100), q.adres},
                    {text("ANK:ADR_F", 100), q.adrF},
                    {text("ANK:TELEPHON", 15), q.telephon}};
        },
        f.missingField);
}

inline clarion::DatFile codeFile(const QList<Code>& codes, Numbers numbers, const QByteArray& prefix,
                                 const QByteArray& nameField, const QByteArray& missing)
{
    return detail::fileOf(
        codes,
        [&](const Code& c) -> QList<detail::Column> {
            return {{numberField(numbers, prefix, "KOD"), c.kod}, {detail::text(prefix + ':' + nameField, 30), c.name}};
        },
        missing);
}

inline QString dbVorn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("DB_VORN"));
}

// The four files in <folder>/DB_VORN; a file named in `skip` ("OTDEL") is not written.
inline void writeFolder(const QString& folder, const Folder& f, const QStringList& skip = {})
{
    const QString db = dbVorn(folder);
    QDir().mkpath(db);
    const std::pair<QString, clarion::DatFile> files[] = {
        {QStringLiteral("WORKER"), workerFile(f)},
        {QStringLiteral("ANKET"), questionnaireFile(f)},
        {QStringLiteral("OTDEL"), codeFile(f.departments, f.numbers, "OTD", "OTDEL", f.missingField)},
        {QStringLiteral("DOLGN"), codeFile(f.positions, f.numbers, "DLG", "NAME", f.missingField)},
    };
    for (const auto& [name, dat] : files) {
        if (!skip.contains(name))
            clarion::write(db, name, dat);
    }
}

// TARBEL.INI in the folder: the lines in CP866, each ended by CR LF.
inline void writeSettings(const QString& folder, const QStringList& lines)
{
    QFile file(QDir(folder).filePath(QStringLiteral("TARBEL.INI")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write TARBEL.INI");
    for (const QString& line : lines)
        file.write(encode(line, Codepage::Cp866) + "\r\n");
}

} // namespace vorn::test::tarbel

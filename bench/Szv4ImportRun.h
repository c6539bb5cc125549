#pragma once

// An SZV-4 packet of N documents (three main lines and one extra line each) for the persons of a
// base, and the base, for the import benchmarks: the packet loaded by the loader, and its floor,
// the same parse and the same rows appended to the same tables with no lookup.
#include "bench/BenchTables.h"
#include "bench/ImportBenchSupport.h"
#include "import/ImportLog.h"
#include "import/Szv4Loader.h"
#include "platform/dbf/DbfTagCatalog.h"
#include "platform/xml/XmlDocument.h"

#include <QTemporaryDir>

namespace vorn::bench::szv4import {

using namespace Qt::StringLiterals;

constexpr int kYear = 2008;

inline const QString kType = u"ИС_СЗВ-4-1"_s;
inline const QStringList kTables = {u"spisok.dbf"_s, u"anket.dbf"_s, u"num.dbf"_s,
                                    u"szv4.dbf"_s,   u"szv4s.dbf"_s, u"szv4l.dbf"_s};

// The documents of a run and the persons of its base, each document for one of them, with its
// main lines (the first with an extra line), in the layout the packet is written in.
struct Shape {
    int documents = 0;
    int persons = 0;
    int mainLines = 3;
    XmlStyle style = XmlStyle::Packet;

    // The person (from 0) of document d (from 0), in no order of the list.
    int personOf(int document) const { return int(qint64(document) * 7919 % persons); }
};

inline QDate lineStart(int line)
{
    return QDate(kYear, 1 + 4 * line, 1);
}

inline QDate lineEnd(int line)
{
    return lineStart(line).addMonths(4).addDays(-1);
}

inline QString amount(double value)
{
    return QString::number(value, 'f', 2);
}

inline void appendLines(XmlNode document, int d, int mainLines)
{
    XmlNode periods = document.append(u"ВсеПериодыРаботы"_s);
    periods.append(u"Количество"_s, QString::number(mainLines));
    for (int line = 0; line < mainLines; ++line) {
        XmlNode period = periods.append(u"ПериодРаботы"_s);
        XmlNode main = period.append(u"ОсновнаяСтрока"_s);
        main.append(u"НомерСтроки"_s, QString::number(line + 1));
        main.append(u"ДатаНачалаПериода"_s, lineStart(line).toString(u"dd.MM.yyyy"_s));
        main.append(u"ДатаКонцаПериода"_s, lineEnd(line).toString(u"dd.MM.yyyy"_s));
        XmlNode features = main.append(u"ОсобенностиУчета"_s);
        if (line == 0)
            features.append(u"ТерриториальныеУсловия"_s).append(u"ОснованиеТУ"_s, u"РКС"_s);
        if (line != 0)
            continue;
        XmlNode extras = period.append(u"ДополнительныеСтроки"_s);
        extras.append(u"Количество"_s, u"1"_s);
        appendSpecialFeatures(extras.append(u"ОсобенностиУчета"_s), d % 4 + 1, d % 28);
    }
}

// The packet as the program's writer lays it out: the inventory, then the documents.
inline QByteArray makePacket(const Shape& shape)
{
    XmlDocument packet;
    XmlNode documents = startPacket(packet, u"PFR-700-Y-2008-ORG-087-001-000123-DCK-00001-DPT-000000-DCK-00000.XML"_s,
                                    kType, shape.documents);
    for (int d = 0; d < shape.documents; ++d) {
        XmlNode document = documents.append(kType);
        document.append(u"НомерВпачке"_s, QString::number(d + 2));
        document.append(u"ВидФормы"_s, u"СЗВ-4-1"_s);
        document.append(u"ТипСведений"_s, u"ИСХОДНАЯ"_s);
        document.append(u"ВидКорректировки"_s);
        appendPerson(document, shape.personOf(d));
        document.append(u"РасчетныйПериод"_s, QString::number(kYear));
        document.append(u"ДатаЗаполнения"_s, u"10.02.2009"_s);
        XmlNode tariff = document.append(u"ТарифСтраховыхВзносов"_s);
        tariff.append(u"КодКатегории"_s, u"НР"_s);
        tariff.append(u"КодДополнительногоТарифа"_s);
        const double strah = 1000 + d % 500;
        XmlNode accrued = document.append(u"НачисленоВзносовОсновных"_s);
        accrued.append(u"Страховые"_s, amount(strah));
        accrued.append(u"Накопительные"_s, amount(strah * 0.3));
        accrued.append(u"Дополнительные"_s, amount(0));
        XmlNode earlier = document.append(u"НачисленоВзносовРанее"_s);
        earlier.append(u"Страховые"_s, amount(strah + 100));
        earlier.append(u"Накопительные"_s, amount(strah * 0.3 + 30));
        XmlNode sick = document.append(u"БольничныеЛисты"_s);
        sick.append(u"ВсеГоды"_s, u"0"_s);
        sick.append(u"ВсеМесяцы"_s, u"0"_s);
        sick.append(u"ВсеДни"_s, QString::number(d % 10));
        appendLines(document, d, shape.mainLines);
    }
    return packet.toBytes(shape.style);
}

// The base: the person tables with the persons and the SZV-4 tables, kept as made and as
// the first load leaves them, each put back untimed before a run.
class ImportBase {
public:
    explicit ImportBase(const Shape& shape)
        : shape(shape)
    {
        for (const QString& folder : {m_empty, m_loaded, base})
            QDir().mkpath(folder);
        for (const QString& table : kTables)
            bench::createTable(m_empty, table);
        loadPersons(m_empty, shape.persons);
        bench::fill(m_empty, u"num.dbf"_s, {u"num"_s, u"num_szv4"_s}, {{shape.persons, 0}});
        TableCatalogue::standard().defineTags(base, base);
        packet = makePacket(shape);

        restore(Stage::Empty);
        if (load(ImportOption::Add) != shape.documents)
            qFatal("the packet did not load whole");
        copyTables(base, m_loaded, kTables);
    }

    enum class Stage { Empty, Loaded };
    void restore(Stage stage) const { copyTables(stage == Stage::Empty ? m_empty : m_loaded, base, kTables); }

    // Parses the packet and loads it; the documents loaded.
    int load(ImportOption option) { return load(parsePacket(packet), option); }

    int load(const XmlDocument& document, ImportOption option)
    {
        log.restart();
        const ImportRun run{document, kType, QString::number(shape.documents), option, base, log, screen};
        Szv4Loader(run, 1).run();
        return int(log.lines().size());
    }

    qint64 rows(const QString& table) const { return rowsOf(base, table); }

    // The forms all in the base.
    bool complete() const
    {
        return rows(u"szv4.dbf"_s) == shape.documents && rows(u"szv4s.dbf"_s) == shape.documents * shape.mainLines
               && rows(u"szv4l.dbf"_s) == shape.documents;
    }

    const Shape shape;

    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(u"DataBase"_s);
    QByteArray packet;

private:
    const QString m_empty = QDir(dir.path()).filePath(u"Empty"_s);
    const QString m_loaded = QDir(dir.path()).filePath(u"Loaded"_s);
    ImportLog log;
    QuietScreen screen;
};

inline const QStringList kFormFields = {u"num_doc"_s,  u"num"_s,      u"check"_s,    u"period"_s,   u"kateg"_s,
                                        u"doptarif"_s, u"tip_sved"_s, u"vid_kor"_s,  u"dohod"_s,    u"strah"_s,
                                        u"nakop"_s,    u"dop"_s,      u"netr_mes"_s, u"netr_day"_s, u"otp_mes"_s,
                                        u"otp_day"_s,  u"d_zapol"_s,  u"sum_podr"_s, u"podr_str"_s, u"podr_nak"_s,
                                        u"tip_szv"_s,  u"ter_us"_s,   u"koef"_s,     u"tip_stag"_s, u"its_ds"_s,
                                        u"v_let"_s};

// The floor: the same parse and the same rows, each document's values taken from the elements
// where the packet has them, with the person's number and the form and line numbers known, and
// the rows of each table appended in one batch.
inline void loadFloor(const ImportBase& base)
{
    const XmlDocument packet = parsePacket(base.packet);
    DbfTable formTable;
    DbfTable mainTable;
    DbfTable extraTable;
    formTable.open(base.base, u"szv4.dbf"_s);
    mainTable.open(base.base, u"szv4s.dbf"_s);
    extraTable.open(base.base, u"szv4l.dbf"_s);
    RowAppender forms(formTable, kFormFields);
    RowAppender mains(mainTable, kFeatureRowFields);
    RowAppender extras(extraTable, kFeatureRowFields);
    XmlNode document = packet.root().child(u"ПачкаВходящихДокументов").elementAt(0);
    qint64 mainId = 0;
    for (int d = 0; d < base.shape.documents; ++d) {
        document = document.nextElement();
        const qint64 numDoc = d + 1;
        const double strah = textAt(document, u"НачисленоВзносовОсновных/Страховые").toDouble();
        const double nakop = textAt(document, u"НачисленоВзносовОсновных/Накопительные").toDouble();
        forms.row({numDoc,
                   base.shape.personOf(d) + 1,
                   false,
                   textAt(document, u"РасчетныйПериод").toInt(),
                   textAt(document, u"ТарифСтраховыхВзносов/КодКатегории"),
                   textAt(document, u"ТарифСтраховыхВзносов/КодДополнительногоТарифа"),
                   u"ИСХД"_s,
                   QString(),
                   0,
                   strah,
                   nakop,
                   textAt(document, u"НачисленоВзносовОсновных/Дополнительные").toDouble(),
                   textAt(document, u"БольничныеЛисты/ВсеМесяцы").toInt(),
                   textAt(document, u"БольничныеЛисты/ВсеДни").toInt(),
                   0,
                   0,
                   dateAt(document, u"ДатаЗаполнения"),
                   0,
                   textAt(document, u"НачисленоВзносовРанее/Страховые").toDouble() - strah,
                   textAt(document, u"НачисленоВзносовРанее/Накопительные").toDouble() - nakop,
                   1,
                   u"РКС"_s,
                   0,
                   1,
                   QString(),
                   u"28-ПД"_s});
        XmlNode period = document.child(u"ВсеПериодыРаботы").elementAt(0);
        for (int line = 0; line < base.shape.mainLines; ++line) {
            period = period.nextElement();
            const XmlNode main = period.child(u"ОсновнаяСтрока");
            const QDate from = dateAt(main, u"ДатаНачалаПериода");
            const QDate to = dateAt(main, u"ДатаКонцаПериода");
            mains.row(featureRow(numDoc, ++mainId, textAt(main, u"НомерСтроки").toInt(), from, to,
                                 main.child(u"ОсобенностиУчета"), 0));
            if (const XmlNode extra = period.child(u"ДополнительныеСтроки"))
                extras.row(featureRow(numDoc, mainId, 1, from, to, extra.elementAt(1), 1));
        }
    }
    forms.commit();
    mains.commit();
    extras.commit();
}

} // namespace vorn::bench::szv4import

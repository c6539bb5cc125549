#pragma once

#include "import/ImportLog.h"
#include "import/PacketLoader.h"

#include "platform/dbf/DbfTable.h"
#include "platform/xml/XmlDocument.h"
#include "tests/printing/PacketFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

namespace vorn::test {

// The parts of an address block as the fund's packets write them: a named place with its
// abbreviation; a house, building or flat with its abbreviation and number; the block's
// content around the parts.
inline QString addressPlace(const QString& element, const QString& name, const QString& abbreviation)
{
    return el(element, el(QStringLiteral("ГеографическоеНазвание"), name) + el(QStringLiteral("Сокращение"), abbreviation));
}

inline QString addressNumber(const QString& element, const QString& abbreviation, const QString& number)
{
    return el(element, el(QStringLiteral("Сокращение"), abbreviation) + el(QStringLiteral("Номер"), number));
}

inline QString russianAddress(const QString& index, const QString& parts)
{
    return el(QStringLiteral("ТипАдреса"), QStringLiteral("РОССИЙСКИЙ")) + el(QStringLiteral("Индекс"), index)
           + el(QStringLiteral("РоссийскийАдрес"), parts);
}

// The log line of a form the base already held, added again under add.
inline const QString kAddedAgain = QStringLiteral("Информация. Форма уже есть в базе: добавлена ещё одна.");

// What a run showed besides its log: the loaded counts in order, how often the log page was
// made current, and the boxes.
class RecordingScreen final : public ImportScreen {
public:
    void showLoaded(int count) override { loaded << count; }
    void showLog() override { ++logShown; }
    void tell(const QString& text) override { told << text; }

    QList<int> loaded;
    int logShown = 0;
    QStringList told;
};

// One run of a loader of type Loader over a packet as the window starts it after reading the
// envelope; the log lines of the run, each "number|text".
template <class Loader>
QStringList runLoader(const XmlDocument& packet, const QString& type, const QString& total, ImportOption option,
                      const QString& databasePath, ImportLog& log, RecordingScreen& screen)
{
    screen = {};
    log.restart();
    const ImportRun run{packet, type, total, option, databasePath, log, screen};
    Loader(run).run();
    return log.lines();
}

// A row of a table of the base in physical order, every field as text.
using Record = QMap<QString, QString>;
inline QList<Record> records(const QString& folder, const QString& table)
{
    DbfTable t;
    t.open(folder, table);
    QList<Record> rows;
    for (t.first(); !t.eof(); t.next()) {
        Record row;
        for (const DbfField& field : t.fields())
            row.insert(field.name.toLower(), t.value(field.name).toString());
        rows << row;
    }
    return rows;
}

// Rows, each as the fields given joined by "/", sorted.
inline QStringList joinedRows(const QList<Record>& rows, const QStringList& fields)
{
    QStringList out;
    for (const Record& r : rows) {
        QStringList values;
        for (const QString& f : fields)
            values << r.value(f);
        out << values.join(u'/');
    }
    out.sort();
    return out;
}

// The last person number issued, the counter `num` of num.dbf.
inline QString personCounter(const QString& folder)
{
    const QList<Record> rows = records(folder, QStringLiteral("num.dbf"));
    return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("num"));
}

// Whether no cursor holds the table open: it can be taken for exclusive use.
inline bool tableFree(const QString& folder, const QString& table)
{
    DbfTable t;
    t.open(folder, table);
    return t.tryExclusive();
}

// Loader runs without the window over a fresh base.
class LoaderFixture : public testing::BaseFixture {
protected:
    template <class Loader>
    QStringList load(const InventoryPacket& packet, ImportOption option)
    {
        return load<Loader>(packet.bytes(), packet.type, packet.countText(), option);
    }

    template <class Loader>
    QStringList load(const QByteArray& bytes, const QString& type, const QString& total, ImportOption option)
    {
        XmlDocument document;
        const XmlStatus status = document.loadBytes(bytes, QStringLiteral("packet.xml"));
        EXPECT_TRUE(status) << status.error.toStdString();
        return runLoader<Loader>(document, type, total, option, base.databasePath(), log, screen);
    }

    QList<Record> rowsOf(const QString& table) const { return records(base.databasePath(), table); }
    QString counter() const { return personCounter(base.databasePath()); }
    // The person tables and the counter are closed: nothing of a run holds them.
    void expectTablesClosed() const
    {
        for (const QString& table :
             {QStringLiteral("spisok.dbf"), QStringLiteral("anket.dbf"), QStringLiteral("num.dbf")})
            EXPECT_TRUE(tableFree(base.databasePath(), table)) << table.toStdString();
    }

    ImportLog log;
    RecordingScreen screen;
};

} // namespace vorn::test

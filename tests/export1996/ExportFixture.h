#pragma once

#include "export2010/WorkTables.h"
#include "tests/export2010/PacketFixture.h"
#include "tests/export2010/Szv6Fixture.h"
#include "tests/support/shell/TestBase.h"

namespace vorn::test {

// The files written into the folder compared byte for byte with the files of a golden folder.
inline void expectGoldenFiles(const QString& written, const QString& goldenFolder, qsizetype count)
{
    const QDir golden(fixture(goldenFolder));
    const QStringList expected = golden.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(expected.size(), count);
    EXPECT_EQ(QDir(written).entryList(QDir::Files, QDir::Name), expected);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fileBytes(QDir(written).filePath(name)), fileBytes(golden.filePath(name)));
    }
}

// A base with the example employer and the packet file over it, for formings and writes of
// the exports of 1996-2009 forms as their windows run them.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override { writeEmployer(base.databaseIni()); }

    // "Запись пачек в файлы" of the packets the choice takes into the folder, under the year.
    PacketRunResult writeInto(PacketSource& source, const QString& folder, const QString& yearText,
                              PacketRun::EndMessage end = PacketRun::EndMessage::WritingFinished,
                              PacketChoice choice = PacketChoice::All)
    {
        dialogs.choice = choice;
        dialogs.folders = {folder};
        PacketRun run;
        run.yearText = yearText;
        run.endMessage = end;
        SilentPacketRunView view;
        return packetFile.WritePackets(source, view, run);
    }

    // A folder of the test, made when missing.
    QString out(const QString& name = QStringLiteral("out")) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // The packets of the work tables in table order, each as "number form documents".
    QStringList packets() const
    {
        QStringList described;
        WorkTables tables(base.databasePath());
        const QList<ContentRow> contents = tables.contents();
        for (const PacketRow& packet : tables.packets()) {
            QStringList documents;
            for (const ContentRow& content : contents) {
                if (content.pachka == packet.pachka)
                    documents << QString::number(content.numDoc);
            }
            described << QString::number(packet.pachka) + u' ' + packet.doc + u' ' + documents.join(u',');
        }
        return described;
    }

    // Marks the rows of a table whose form number is one of those given.
    void mark(const QString& table, const QList<qint64>& numbers) const
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        for (t.first(); !t.eof(); t.next()) {
            if (numbers.contains(t.value(QStringLiteral("num_doc")).toLongLong())) {
                t.edit();
                t.setValue(QStringLiteral("check"), true);
                t.post();
            }
        }
    }

    QTemporaryDir folder;
    testing::TestBase base{folder.path()};
    ScriptedDialogs dialogs;
    TPacketFile packetFile{base.databaseIni(), base.programIni(), base.programPath(), QStringLiteral("1.37"), dialogs};
};

} // namespace vorn::test

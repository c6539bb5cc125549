/*
 * Gives packet tests a throwaway program folder and base folder, two INI files and a packet writer
 * whose user is played by a script. A test queues the answers, runs the writer, then reads back
 * the texts shown, the files made and the counters in the INI. The writer works with the same
 * script object, so answers queued after construction still reach it. A derived fixture must run
 * this SetUp before it writes to the INI or the folders, which do not exist until then.
 */
#pragma once

#include "export2010/PacketFile.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Codepage.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace vorn::test {

// Answers the packet writer's boxes and dialog from queues and keeps every text shown.
class ScriptedDialogs final : public PacketDialogs {
public:
    QStringList shown;                // messages and questions, in order
    std::deque<bool> confirmations;   // an empty queue fails the test
    PacketChoice choice = PacketChoice::All;
    std::deque<QString> folders;      // "" is a cancel
    QStringList folderStarts;

    void warn(const QString& message) override { shown.append(message); }
    bool confirm(const QString& message) override
    {
        shown.append(message);
        // EXPECT_FALSE records the failure but goes on, so the empty queue is tested again:
        // front() on an empty deque is undefined.
        EXPECT_FALSE(confirmations.empty()) << "unexpected question: " << message.toStdString();
        if (confirmations.empty())
            return false;
        const bool answer = confirmations.front();
        confirmations.pop_front();
        return answer;
    }
    PacketChoice choosePackets(const QString& message) override
    {
        shown.append(message);
        return choice;
    }
    QString chooseFolder(const QString& title, const QString& start) override
    {
        shown.append(title);
        folderStarts.append(start);
        EXPECT_FALSE(folders.empty()) << "unexpected folder dialog";
        if (folders.empty())
            return {};
        const QString folder = folders.front();
        folders.pop_front();
        return folder;
    }
};

// A program folder with its PFR folder, a base folder with its INI, and the packet file over
// them, in a temporary folder of the test.
class PacketFixture : public ::testing::Test {
protected:
    PacketFixture()
        : programPath(root.filePath(QStringLiteral("Vorn")) + u'/')
        , basePath(root.filePath(QStringLiteral("DataBase")))
        , databaseIni(QDir(basePath).filePath(QStringLiteral("Vorn.ini")))
        , programIni(programPath + QStringLiteral("Vorn_gorv.ini"))
        , packetFile(databaseIni, programIni, programPath, QStringLiteral("1.37"), dialogs)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(programPath + QStringLiteral("PFR")));
        ASSERT_TRUE(QDir().mkpath(basePath));
    }

    void setRekviz(const QString& key, const QString& value)
    {
        // A fatal assertion leaves only this helper; the calling test runs on, already marked as
        // failed.
        ASSERT_TRUE(databaseIni.writeString(QStringLiteral("Rekviz"), key, value)) << key.toStdString();
    }

    QString pfrPath() const { return programPath + QStringLiteral("PFR"); }

    // A folder of the test, made when missing.
    QString folder(const QString& name) const
    {
        const QString path = root.filePath(name);
        // EXPECT, because a fatal assertion cannot leave a function that returns a value. mkpath
        // also succeeds for a folder already there, so repeated calls are fine.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeBytes(const QString& path, const QByteArray& data)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(data), data.size());
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        // An unreadable file gives a marker, so it differs from an empty one, which bytes() does
        // not tell apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
    }

    static QStringList files(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    QString counter(const QString& yearText) const
    {
        return databaseIni.readString(QStringLiteral("Nom_pach"), QStringLiteral("Year_") + yearText,
                                      QStringLiteral("(none)"));
    }

    // Members are initialized in this order: root first, since both paths come from it, and
    // dialogs before packetFile, which is constructed with it.
    QTemporaryDir root;
    QString programPath;
    QString basePath;
    IniFile databaseIni;
    IniFile programIni;
    ScriptedDialogs dialogs;
    TPacketFile packetFile;
};

} // namespace vorn::test

#pragma once

// The packet writer over a temporary program folder and base, answered as a user writing every
// packet into one folder would; each benchmark adds its own tables and rows to the base.
#include "export2010/PacketFile.h"
#include "export2010/PacketRun.h"
#include "platform/ini/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>

namespace vorn::bench {

class AllPackets final : public PacketDialogs {
public:
    QString folder;
    void warn(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    PacketChoice choosePackets(const QString&) override { return PacketChoice::All; }
    QString chooseFolder(const QString&, const QString&) override { return folder; }
};

// The program folder with its PFR folder and the base folder whose INI holds the employer's
// keys; `employerExtras` are the keys a benchmark's packets need beyond the common four.
struct PacketBase {
    QTemporaryDir dir;
    QString program = QDir(dir.path()).filePath(QStringLiteral("Vorn")) + u'/';
    QString base = QDir(dir.path()).filePath(QStringLiteral("DataBase"));
    IniFile databaseIni{QDir(base).filePath(QStringLiteral("Vorn.ini"))};
    IniFile programIni{program + QStringLiteral("Vorn_gorv.ini")};
    AllPackets dialogs;
    TPacketFile packetFile{databaseIni, programIni, program, QStringLiteral("1.37"), dialogs};

    explicit PacketBase(std::initializer_list<std::pair<QString, QString>> employerExtras)
    {
        QDir().mkpath(program + QStringLiteral("PFR"));
        QDir().mkpath(base);
        const std::initializer_list<std::pair<QString, QString>> employer = {
            {QStringLiteral("Reg_num"), QStringLiteral("087-001-000123")},
            {QStringLiteral("INN"), QStringLiteral("5260000001")},
            {QStringLiteral("KPP"), QStringLiteral("526001001")},
            {QStringLiteral("Name"), QStringLiteral("ООО ВОЛГА")}};
        for (const auto& keys : {employer, employerExtras}) {
            for (const auto& [key, value] : keys) {
                if (!databaseIni.writeString(QStringLiteral("Rekviz"), key, value))
                    qFatal("the base INI is not written");
            }
        }
    }

    // A new empty folder for the packet files of one run.
    QString freshFolder(const QString& name) const
    {
        const QString path = QDir(dir.path()).filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

    // The same, made while the benchmark's clock is stopped.
    QString freshFolder(benchmark::State& state, const QString& name) const
    {
        state.PauseTiming();
        QString path = freshFolder(name);
        state.ResumeTiming();
        return path;
    }
};

// The floor's write of one packet file from its bytes in memory; `flushed` adds what the
// program's whole-file writes add: the data on the disk before the name.
inline void writeWithOfstream(const std::string& path, const QByteArray& content, bool flushed)
{
    std::ofstream out(path, std::ios::binary);
    out.write(content.constData(), content.size());
    out.close();
    if (flushed) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ::fsync(fd);
        ::close(fd);
    }
}

// The files of a folder in name order, as bytes in memory.
inline QList<std::pair<QString, QByteArray>> readFiles(const QString& folder)
{
    QList<std::pair<QString, QByteArray>> read;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("a packet file is not read");
        read.append({name, file.readAll()});
    }
    return read;
}

// The floor of a packet write: the same files written with std::ofstream from bytes already in
// memory into a fresh folder, each flushed to the disk when `flushed`; `items` documents a run.
inline void writeFilesFloor(benchmark::State& state, const PacketBase& base,
                            const QList<std::pair<QString, QByteArray>>& files, int items, bool flushed)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const QDir folder(base.freshFolder(state, QStringLiteral("floor")));
        bytes = 0;
        for (const auto& [name, content] : files) {
            writeWithOfstream(QFile::encodeName(folder.filePath(name)).toStdString(), content, flushed);
            bytes += content.size();
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * items);
}

} // namespace vorn::bench

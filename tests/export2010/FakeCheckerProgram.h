#pragma once

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vorn::test {

// The fund's checker program in the folder, named by [Memory] CheckXML of the program INI: it
// notes the packet file it was given in called.txt and writes an "ok" log page for it.
inline void installFakeChecker(IniFile& programIni, const QString& folder)
{
    ASSERT_TRUE(programIni.writeString(QStringLiteral("Memory"), QStringLiteral("CheckXML"), folder));
    const QString program = QDir(folder).filePath(QStringLiteral("CheckXML.exe"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$1\" > called.txt\nname=$(basename \"$1\")\nmkdir -p LOG\n"
                     "echo '<p>ok</p>' > \"LOG/${name%.*}-LOG.HTML\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
}

} // namespace vorn::test

#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "tests/support/ui/UiHarness.h"
#include "shell/main/Vorn_main.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

namespace vorn::test {

// The program started in a folder of its own with the build's templates, as a user first
// starts it: its base "База №1" in DataBase with every table, both INI files, the main
// window with its menu. The test answers every box and dialog.
class ProgramFixture : public ::testing::Test
{
protected:
    ProgramFixture()
    {
        EXPECT_TRUE(copyBuiltTemplates(path(QStringLiteral("ETALON"))));
        main = std::make_unique<TfVorn_main>(folder.path(), QStringList());
        main->FormActivate();
        testing::UiHarness::settle();
    }

    QString path(const QString& relative) const { return QDir(folder.path()).filePath(relative); }
    QString programPath() const { return main->ProgramPath; }
    QString firstBase() const { return path(QStringLiteral("DataBase")); }
    IniFile& programIni() const { return *main->ProgramIni; }

    // Chooses a menu command as the user does.
    void choose(const QString& action) const
    {
        QAction* command = main->findChild<QAction*>(action);
        ASSERT_NE(command, nullptr) << action.toStdString();
        command->trigger();
        testing::UiHarness::settle();
    }

    // Appends rows to a table of a base, each giving the values of the fields in order.
    static void fill(const QString& base, const QString& table, const QStringList& fields,
                     const QList<QVariantList>& rows)
    {
        DbfTable t;
        t.open(base, table);
        for (const QVariantList& row : rows) {
            t.append();
            for (qsizetype i = 0; i < fields.size(); ++i)
                t.setValue(fields[i], row.value(i));
            t.post();
        }
    }

    // A field down a table of a base, as text, trimmed.
    static QStringList column(const QString& base, const QString& table, const QString& field)
    {
        DbfTable t;
        t.open(base, table);
        QStringList values;
        for (t.first(); !t.eof(); t.next())
            values << t.value(field).toString().trimmed();
        return values;
    }

    QTemporaryDir folder;
    testing::BoxAnswers boxes;
    testing::DialogAnswers dialogs;
    std::unique_ptr<TfVorn_main> main;
};

} // namespace vorn::test

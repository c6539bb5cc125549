#pragma once

#include "platform/ini/IniFile.h"
#include "tests/support/ui/UiHarness.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

namespace vorn::testing {

// A fresh information base for one test, in a program folder (usually the UI harness's): the
// templates in ETALON, the address tables in KLADR, every table of the base in DataBase
// with its index files, the program INI naming the base and the database INI beside it; the
// program context is set to them, the engine knows the tags of every table and the
// platform's messages go to the program's boxes. The first base of a test program is made
// from the build's templates and kept; each test gets a copy of it, so that window tests
// over a base stay fast. Going, it clears the context and the tags.
class TestBase {
public:
    explicit TestBase(const QString& programFolder);
    ~TestBase();
    TestBase(const TestBase&) = delete;
    TestBase& operator=(const TestBase&) = delete;

    QString programPath() const;  // with a trailing separator, as the context has it
    QString databasePath() const;
    QString etalonPath() const;
    QString kladrPath() const;
    QString reportPath() const;   // where the windows look for report templates
    IniFile& programIni() { return *m_programIni; }
    IniFile& databaseIni() { return *m_databaseIni; }

    // Appends rows to a table of the base, each giving the values of the fields in order.
    void fill(const QString& table, const QStringList& fields, const QList<QVariantList>& rows) const;
    // The values of a field down a table of the base, in physical order, as text.
    QStringList column(const QString& table, const QString& field) const;
    // The rows of a table of the base in physical order, each as the text of its fields' values
    // joined by blanks.
    QStringList rows(const QString& table, const QStringList& fields) const;
    // The bytes of every file of the base by its name: equal before and after a step that
    // wrote nothing.
    QHash<QString, QByteArray> files() const;

private:
    QString m_folder;
    std::unique_ptr<IniFile> m_programIni;
    std::unique_ptr<IniFile> m_databaseIni;
};

// Catches the report previews while it lives, keeping the text of each one's pages and the
// texts cut by their rectangles (platform/report cutTexts), instead of showing them.
class Previews {
public:
    Previews();
    ~Previews();
    Previews(const Previews&) = delete;
    Previews& operator=(const Previews&) = delete;

    QStringList texts;
    QStringList cut;
};

// The fixture of window tests over a base: the harness with its main window and answers,
// and a base in its program folder.
class BaseFixture : public ::testing::Test {
protected:
    UiHarness ui;
    TestBase base{ui.programDir()};

    // A fast typist over an editor covering its list: Tab with Space on each stop, thirty times
    // and on past its last control (`last`, its "Выход" say), stays on the editor's own
    // controls, shows no box, leaves it open and changes no file of the base; Tab from the last
    // control comes into it again and Shift+Tab goes back there.
    void typeRoundEditor(const QWidget* editor, const QString& last);
};

} // namespace vorn::testing

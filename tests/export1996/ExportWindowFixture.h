#pragma once

#include "ExportFixture.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "platform/ui/DataGrid.h"
#include "foundation/boxes/Boxes.h"
#include "tests/export2010/Szv6Fixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QDir>
#include <algorithm>

namespace vorn::test {

// The lines of a preview's pages, one after another.
inline QStringList lines(const QStringList& pages)
{
    return pages.join(u'\n').split(u'\n');
}

// How many pages hold the text.
inline int pagesWith(const QStringList& pages, const QString& text)
{
    return static_cast<int>(
        std::count_if(pages.cbegin(), pages.cend(), [&](const QString& page) { return page.contains(text); }));
}

// An export window of the 1996-2009 forms over a base with the example employer, driven as a
// user; the test sets today to its packets' formation date.
class ExportWindowFixture : public testing::BaseFixture {
protected:
    void SetUp() override { writeEmployer(base.databaseIni()); }
    void TearDown() override
    {
        setPreviewInterceptor({});
        setTodayForTests({});
    }

    // Keeps every preview shown from now on as its page texts in `shown`, printed with the
    // program's templates. A name a template uses that nothing answers fails the test, but
    // those of frxDBDataset1 listed in `lacking`: the person list's sums that these forms lack.
    void keepPreviews(const QStringList& lacking = {})
    {
        ASSERT_TRUE(copyFolder(QDir(programDir()).filePath(QStringLiteral("report")), base.reportPath()));
        setPreviewInterceptor([this, lacking](const Report& report) {
            QStringList unknown = report.unknownNames();
            for (const QString& name : lacking)
                unknown.removeAll(QStringLiteral("frxDBDataset1.") + name);
            EXPECT_EQ(unknown, QStringList());
            shown.append(report.pageTexts());
        });
    }

    QList<QStringList> shown; // the previews kept

    // Writes every packet into the folder, answering the question and the end message.
    void writeAll(const QWidget* window, const QString& out)
    {
        ui.boxes().forgetShown();
        ui.boxes().push(box::all);
        ui.dialogs().push(out);
        ui.boxes().push(box::accept);
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn7"));
    }

    // Clicks a button that shows one message box, answered with "Принять".
    void clickAndAccept(const QWidget* window, const QString& button)
    {
        ui.boxes().push(box::accept);
        testing::UiHarness::click(window, button);
    }

    // A folder of the program folder, made when missing.
    QString folder(const QString& name) const
    {
        const QString path = QDir(ui.programDir()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // The packets as the grids show them, each as the packet grid's cells of the columns
    // asked and the surnames of the contents grid with the packet current.
    static QStringList packets(const QWidget* window, std::initializer_list<int> columns)
    {
        DataGrid* packetGrid = testing::UiHarness::grid(window, QStringLiteral("DBGridEh1"));
        const DataGrid* contents = testing::UiHarness::grid(window, QStringLiteral("DBGridEh2"));
        QStringList described;
        for (int row = 0; row < packetGrid->rowCount(); ++row) {
            packetGrid->datasetModel()->moveTo(row);
            const QStringList cells = testing::UiHarness::gridRow(*packetGrid, row);
            QStringList texts;
            for (const int column : columns)
                texts << cells.value(column);
            QStringList surnames;
            for (const QStringList& person : testing::UiHarness::gridRows(*contents))
                surnames << person.value(1).section(u' ', 0, 0);
            described << texts.join(u' ') + u' ' + surnames.join(u',');
        }
        return described;
    }

    // The titles of the packet grid's columns that the user cannot bring whole into view by
    // its scroll bar (each of its positions tried), or any when the grid reaches past its
    // window.
    static QStringList unreachablePacketColumns(const QWidget* window)
    {
        DataGrid* grid = testing::UiHarness::grid(window, QStringLiteral("DBGridEh1"));
        const QHeaderView* header = grid->horizontalHeader();
        const bool gridWhole = window->rect().contains(QRect(grid->mapTo(window, QPoint()), grid->size()));
        QScrollBar* bar = grid->horizontalScrollBar();
        const int start = bar->value();
        const bool scrolls = grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        QSet<int> seen;
        for (int position = scrolls ? bar->minimum() : start; position <= (scrolls ? bar->maximum() : start);
             ++position) {
            bar->setValue(position);
            for (int column = 0; column < header->count(); ++column) {
                const int left = header->sectionViewportPosition(column);
                if (left >= 0 && left + header->sectionSize(column) <= grid->viewport()->width())
                    seen.insert(column);
            }
        }
        bar->setValue(start);
        QStringList unreachable;
        for (int column = 0; column < header->count(); ++column) {
            if (!gridWhole || !seen.contains(column))
                unreachable << grid->model()->headerData(column, Qt::Horizontal).toString();
        }
        return unreachable;
    }

    // The values of the keys of a section of the base INI, "(none)" for a missing one.
    QStringList settings(const QString& section, const QStringList& keys)
    {
        QStringList values;
        for (const QString& key : keys)
            values << base.databaseIni().readString(section, key, QStringLiteral("(none)"));
        return values;
    }

    static QStringList items(const QWidget* window, const QString& name)
    {
        const auto* list = testing::UiHarness::control<QComboBox>(window, name);
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    static bool enabled(const QWidget* window, const QString& name)
    {
        return testing::UiHarness::control(window, name)->isEnabled();
    }
};

} // namespace vorn::test

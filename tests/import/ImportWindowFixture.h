#pragma once

#include "import/Import_pfr.h"

#include "foundation/boxes/Boxes.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panels.h"
#include "tests/printing/PacketFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/shell/TestBase.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorn::test {

// The import window over a fresh base, driven as a user: a file chosen through the folder
// button, "Загрузить" clicked, every box answered and kept.
class ImportWindowFixture : public testing::BaseFixture {
protected:
    void SetUp() override { window = ui.open<TfImport_pfr>(); }
    void TearDown() override
    {
        setPreviewInterceptor({});
        if (TfImport_pfr* open = openWindow<TfImport_pfr>())
            open->leave();
        testing::UiHarness::settle();
    }

    // Leaves the window and opens it anew.
    void reopen()
    {
        window->leave();
        testing::UiHarness::settle();
        window = ui.open<TfImport_pfr>();
    }

    // Writes the file into the PFR folder of the program; its path.
    QString writePacket(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(ui.programDir()).filePath(QStringLiteral("PFR/") + name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(writeFile(path, bytes)) << path.toStdString();
        return path;
    }

    void showPage(int index) const { window->RzPageControl1->setCurrentIndex(index); }

    // Chooses the file by the folder button, answering the message it shows, if any.
    void choose(const QString& path, bool message = false)
    {
        showPage(0);
        ui.boxes().forgetShown();
        if (message)
            ui.boxes().push(box::accept);
        ui.dialogs().push(path);
        testing::UiHarness::click(window, QStringLiteral("RzButtonEdit1Button"));
    }

    // Clicks "Загрузить", answering `boxes` boxes.
    void load(int boxes = 0)
    {
        showPage(0);
        ui.boxes().forgetShown();
        for (int i = 0; i < boxes; ++i)
            ui.boxes().push(box::accept);
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn2"));
    }

    // Writes, chooses and loads the file answering the end box; the log lines.
    QStringList loadPacket(const QString& name, const QByteArray& bytes, int boxes = 1)
    {
        choose(writePacket(name, bytes));
        load(boxes);
        return window->Log.lines();
    }

    // The texts of the boxes shown since the last choice or load.
    QStringList boxesShown() { return ui.boxes().texts(); }

    // No run under way: the notice hidden, the pages and "Выход" enabled.
    bool idle() const
    {
        return !window->RzPanel2->isVisible() && window->RzPageControl1->isEnabled() && window->RzBitBtn1->isEnabled();
    }

    // The envelope shown: type, total, loaded, version, registration number, name, short
    // name, INN, KPP.
    QStringList header() const
    {
        QStringList texts;
        for (const QLabel* label : {window->RzLabel8, window->RzLabel13, window->RzLabel15, window->RzLabel10,
                                    window->RzLabel18, window->RzLabel20, window->RzLabel36, window->RzLabel32,
                                    window->RzLabel34})
            texts << label->text();
        return texts;
    }

    // "Печать результатов" with the program's template; the text read back from the PDF of
    // the one preview shown.
    QString printLog()
    {
        const QString name = QStringLiteral("zagr_pfr.fr3");
        QFile::remove(QDir(base.reportPath()).filePath(name));
        EXPECT_TRUE(QFile::copy(QDir(programDir()).filePath(QStringLiteral("report/") + name),
                                QDir(base.reportPath()).filePath(name)));
        QStringList printed;
        setPreviewInterceptor([&](const Report& report) {
            EXPECT_EQ(report.unknownNames(), QStringList());
            const QString pdf = pdfFolder.filePath(QStringLiteral("log.pdf"));
            QString error;
            EXPECT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
            printed << pdfText(pdf, true);
        });
        showPage(1);
        ui.boxes().forgetShown();
        testing::UiHarness::click(window, QStringLiteral("RzBitBtn3"));
        setPreviewInterceptor({});
        EXPECT_EQ(printed.size(), 1) << ui.boxes().lastText().toStdString();
        return printed.value(0);
    }

    TfImport_pfr* window = nullptr;
    QTemporaryDir pdfFolder;
};

} // namespace vorn::test

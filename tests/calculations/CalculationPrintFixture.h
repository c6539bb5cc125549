#pragma once

#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/text/Dates.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

namespace vorn::test {

// A base with the program's template of a calculation form in its report folder, today on
// 05.03.2011 and an organisation's INN, and the print of a list's current calculation caught
// at the preview and read back from its PDF.
class CalculationPrintFixture : public testing::BaseFixture {
protected:
    struct Printed {
        int pages = 0;
        QHash<QString, int> rows; // of each dataset the report was given
        QString text;             // of the PDF (-layout, blanks folded), when pdftotext is there
    };

    void SetUp() override
    {
        setTodayForTests(QDate(2011, 3, 5));
        ASSERT_TRUE(base.databaseIni().writeString(QStringLiteral("Rekviz"), QStringLiteral("INN"), QStringLiteral("7701234567")));
    }
    void TearDown() override { setTodayForTests({}); }

    void installTemplate(const QString& name) const
    {
        ASSERT_TRUE(QFile::copy(QDir(programDir()).filePath(QStringLiteral("report/") + name),
                                QDir(base.reportPath()).filePath(name)));
    }

    // What "Печать" of the list window gave the preview, or nothing when no preview came.
    template <class List>
    std::optional<Printed> print()
    {
        QTemporaryDir out;
        std::optional<Printed> printed;
        setPreviewInterceptor([&](const Report& report) {
            printed = Printed{report.pageCount(), {}, {}};
            for (const QString& name : {QStringLiteral("frxDBDataset2"), QStringLiteral("frxDBDataset3"), QStringLiteral("frxDBDataset4")}) {
                if (Dataset* rows = report.dataset(name))
                    printed->rows.insert(name, rows->recordCount());
            }
            EXPECT_EQ(cutTexts(report.document()), QStringList()) << "every text of the print whole";
            const QString pdf = out.filePath(QStringLiteral("form.pdf"));
            QString error;
            EXPECT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
            if (havePdfText())
                printed->text = pdfText(pdf, true);
        });
        List* list = ui.open<List>();
        testing::UiHarness::click(list, QStringLiteral("RzBitBtn7"));
        setPreviewInterceptor({});
        list->leave();
        return printed;
    }

    // The numbers printed after line code `code` of a form's table, on the PDF's line of it.
    static QString lineValues(const QString& text, int code)
    {
        static const QString number = QStringLiteral("-?\\d+(?:\\.\\d+)?");
        const QRegularExpression line(QStringLiteral("(?:^|\\s)%1((?:\\s+%2)+)\\s*$").arg(code).arg(number),
                                      QRegularExpression::MultilineOption);
        return line.match(text).captured(1).simplified();
    }
};

} // namespace vorn::test

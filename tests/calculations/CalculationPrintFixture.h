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

    // Employer details every calculation prints, each distinct, beside those the fixture sets.
    void writeEmployerDetails()
    {
        const std::pair<const char16_t*, const char16_t*> keys[] = {
            {u"Reg_num", u"087-654-003210"}, {u"OGRN", u"1025203014748"}, {u"OGRNIP", u"304525206300012"},
            {u"Tel", u"8312345678"},         {u"OKATO", u"22401000000"},  {u"OKVED", u"01.21.34"},
            {u"Index", u"603000"},           {u"Region", u"НИЖЕГОРОДСКАЯ"}, {u"Rayon", u"КСТОВСКИЙ"},
            {u"Gorod", u"КСТОВО"},           {u"Punkt", u"ОТАРЫ"},        {u"Street", u"ЛЕСНАЯ"},
            {u"Dom", u"17"},                 {u"Korp", u"2А"},            {u"Flat", u"15"}};
        for (const auto& [key, value] : keys)
            ASSERT_TRUE(base.databaseIni().writeString(QStringLiteral("Rekviz"), QString::fromUtf16(key),
                                                       QString::fromUtf16(value)));
    }
    // How the print shows them: numbers one character a box.
    static QStringList employerDetailLines()
    {
        return {QStringLiteral("Регистрационный номер в ПФР 0 8 7 - 6 5 4 - 0 0 3 2 1 0"),
                QStringLiteral("Номер контактного телефона 8 3 1 2 3 4 5 6 7 8"),
                QStringLiteral("Код по ОКАТО 2 2 4 0 1 0 0 0 0 0 0"),
                QStringLiteral("Код по ОКВЭД 0 1 . 2 1 . 3 4"),
                QStringLiteral("Почтовый индекс 603000"),
                QStringLiteral("Субъект Российской Федерации НИЖЕГОРОДСКАЯ"),
                QStringLiteral("Район КСТОВСКИЙ"),
                QStringLiteral("Город КСТОВО"),
                QStringLiteral("Населенный пункт ОТАРЫ"),
                QStringLiteral("Улица ЛЕСНАЯ"),
                QStringLiteral("Номер дома (владения) 17"),
                QStringLiteral("Корпус (строение) 2А"),
                QStringLiteral("Номер квартиры (офиса) 15")};
    }
    // Expects each text within the printed text, showing it whole when one is missing.
    static void expectTexts(const QString& text, const QStringList& expected)
    {
        for (const QString& value : expected)
            EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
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

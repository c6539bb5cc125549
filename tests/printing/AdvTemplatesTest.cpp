#include "platform/data/MemDataset.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::adv_templates_test {
namespace {

// The longest value of its kind the forms must hold; the packet's unstructured address is one
// text of up to 200 characters, this one of 177.
const QString kLongAddress = u"РОССИЙСКАЯ ФЕДЕРАЦИЯ, 607650, НИЖЕГОРОДСКАЯ ОБЛАСТЬ, КСТОВСКИЙ РАЙОН, ГОРОД КСТОВО, "
                             u"МИКРОРАЙОН ПЯТЫЙ, УЛИЦА ВЫСОКОВОЛЬТНАЯ, ДОМ 17/1, КОРПУС 2, КВАРТИРА 145А, ПОДЪЕЗД 3, "
                             u"ЭТАЖ 12"_s;

// The ADV forms hold a value whole in both address blocks, whether the export windows print the
// form over their rows or a packet through its variables.
TEST(AdvTemplates, AddressBoxesHoldTheirValuesWhole)
{
    ASSERT_EQ(kLongAddress.size(), 177);
    const QStringList exchangeAndDeath = {u"adv-2.fr3"_s,  u"adv-3.fr3"_s,  u"adv-8.fr3"_s,
                                          u"pAdv-2.fr3"_s, u"pAdv-3.fr3"_s, u"pAdv-8.fr3"_s};
    const struct {
        const char* what;
        QString field; // without its block's prefix
        QString value;
        QStringList templates;
    } cases[] = {
        {"a building as the classifier writes it", u"korp"_s, u"КОРП.2"_s, exchangeAndDeath},
        {"a city of two words and its abbreviation", u"gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s, exchangeAndDeath},
        {"an unstructured address wrapped under its heading", u"adres"_s, kLongAddress,
         {u"pAdv-1.fr3"_s, u"pAdv-2.fr3"_s, u"pAdv-3.fr3"_s}},
    };
    const QDir folder(QDir(sourceDir()).filePath(u"report"_s));
    for (const auto& c : cases) {
        const QStringList fields = {u"r_"_s + c.field, u"f_"_s + c.field};
        MemDataset row({{fields.at(0), FieldType::String, 200, 0, {}}, {fields.at(1), FieldType::String, 200, 0, {}}});
        row.setRows({{c.value, c.value}});
        for (const QString& name : c.templates) {
            SCOPED_TRACE(std::string(c.what) + " on " + name.toStdString());
            Report report;
            ASSERT_TRUE(report.loadFromFile(folder.filePath(name)));
            for (const ReportPage& page : report.reportTemplate().pages) {
                for (const Band& band : page.bands) {
                    if (!band.datasetName.isEmpty())
                        report.setDataset(band.datasetName, &row);
                }
            }
            report.setVariableHandler([&](const QString& variable) -> std::optional<QVariant> {
                if (fields.contains(variable, Qt::CaseInsensitive))
                    return c.value;
                return std::nullopt;
            });
            report.prepare();
            EXPECT_EQ(report.pageCount(), 1) << "the form keeps to its page";
            const int blocks = name.contains(u"adv-8"_s, Qt::CaseInsensitive) ? 1 : 2; // a death has one address
            EXPECT_EQ(report.pageTexts().join(u'\n').count(c.value), blocks);
            EXPECT_EQ(cutTexts(report.document()), QStringList());
        }
    }
}

// A street and a district longer than their boxes print whole in a smaller font on the paper
// copy of the exchange form.
// Streets and districts as long as their fields print whole on both address blocks: in a smaller
// font, on two lines where one does not hold them.
TEST(AdvTemplates, LongStreetAndDistrictPrintWholeInASmallerFont)
{
    if (!havePdfText())
        GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        QString street;
        QString district;
    } cases[] = {
        {u"ПРОСПЕКТ МАРШАЛА СОВЕТСКОГО СОЮЗА ЖУКОВА"_s, u"ПЕТРОПАВЛОВСК-КАМЧАТСКИЙ Р-Н"_s},
        {u"ПРОСПЕКТ ГЕРОЕВ СОВЕТСКОГО СОЮЗА МАРШАЛА ЖУКОВА Г."_s,
         u"ЕЛИЗАВЕТИНСКО-АЛЕКСАНДРОВСКИЙ МУНИЦИПАЛЬНЫЙ РАЙОНЫ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.street.toStdString());
        ASSERT_LE(c.street.size(), 50);
        ASSERT_LE(c.district.size(), 50);
        MemDataset row({{u"r_street"_s, FieldType::String, 50, 0, {}},
                        {u"f_street"_s, FieldType::String, 50, 0, {}},
                        {u"r_rayon"_s, FieldType::String, 50, 0, {}},
                        {u"f_rayon"_s, FieldType::String, 50, 0, {}}});
        row.setRows({{c.street, c.street, c.district, c.district}});
        Report report;
        ASSERT_TRUE(report.loadFromFile(QDir(sourceDir()).filePath(u"report/adv-2.fr3"_s)));
        for (const ReportPage& page : report.reportTemplate().pages) {
            for (const Band& band : page.bands) {
                if (!band.datasetName.isEmpty())
                    report.setDataset(band.datasetName, &row);
            }
        }
        report.prepare();
        ASSERT_EQ(report.pageCount(), 1);

        int shrunk = 0;
        for (const PreparedItem& item : report.document().pages.front().items) {
            if (item.text == c.street || item.text == c.district) {
                EXPECT_LT(printedFont(item).pointSize, item.font.pointSize)
                    << "longer than its box: " << item.text.toStdString();
                ++shrunk;
            }
        }
        EXPECT_EQ(shrunk, 4) << "both address blocks";
        EXPECT_EQ(cutTexts(report.document()), QStringList());

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pdf = dir.filePath(u"adv-2.pdf"_s);
        QString error;
        ASSERT_TRUE(report.renderToPdf(pdf, &error)) << error.toStdString();
        // Read back word by word: a value on two lines comes back on two lines.
        const QStringList printed = pdfText(pdf).split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
        for (const QString& value : {c.street, c.district})
            for (const QString& word : value.split(u' '))
                EXPECT_EQ(printed.count(word), 2) << word.toStdString();
    }
}

} // namespace
} // namespace vorn::test::adv_templates_test

#include "platform/data/MemDataset.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::adv_templates_test {
namespace {

// The building boxes of the ADV forms hold a building written as the classifier writes it,
// whether the export windows print the form over their rows or a packet through its variables.
TEST(AdvTemplates, BuildingBoxesHoldAWrittenBuilding)
{
    const QString building = u"КОРП.2"_s;
    const QStringList fields = {u"r_korp"_s, u"f_korp"_s};
    MemDataset row({{fields.at(0), FieldType::String, 20, 0, {}}, {fields.at(1), FieldType::String, 20, 0, {}}});
    row.setRows({{building, building}});
    const QDir folder(QDir(sourceDir()).filePath(u"report"_s));
    for (const QString& name : {u"adv-2.fr3"_s, u"adv-3.fr3"_s, u"adv-8.fr3"_s, u"pAdv-2.fr3"_s, u"pAdv-3.fr3"_s,
                                u"pAdv-8.fr3"_s}) {
        SCOPED_TRACE(name.toStdString());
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
                return building;
            return std::nullopt;
        });
        report.prepare();
        EXPECT_TRUE(report.pageTexts().join(u'\n').contains(building));
        EXPECT_EQ(cutTexts(report.document()), QStringList());
    }
}

} // namespace
} // namespace vorn::test::adv_templates_test

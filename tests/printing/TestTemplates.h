#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>

#include "platform/report/UserDataset.h"

namespace vorn::test {

// One data band of a test template: its kind ("TfrxMasterData", "TfrxDetailData",
// "TfrxSubdetailData"), the dataset it walks and the text of its one line, such as
// "[<UD_Spv1."family">] [<UD_Spv1."period">]" or "[family]".
struct TestBand {
    QString kind;
    QString dataset;
    QString text;
};

// A template of one page whose bands follow each other in the order given (a detail band
// nests in the band before it), each printing one line per row. `title`, when given, is a
// report title line printed once before them.
inline QByteArray testTemplate(const QList<TestBand>& bands, const QString& title = {})
{
    using namespace Qt::StringLiterals;
    QString datasets;
    QString body;
    int top = 0;
    if (!title.isEmpty()) {
        body += u"    <TfrxReportTitle Name=\"ReportTitle1\" Height=\"20\" Top=\"0\" Width=\"718.11\">\n"
                u"      <TfrxMemoView Name=\"Title\" Left=\"0\" Top=\"0\" Width=\"700\" Height=\"18\" "
                u"Font.Name=\"Arial\" Font.Height=\"-11\" Text=\"%1\"/>\n    </TfrxReportTitle>\n"_s.arg(
                    title.toHtmlEscaped());
        top = 20;
    }
    int n = 1;
    for (const TestBand& band : bands) {
        if (!datasets.contains(u'"' + band.dataset + u'"'))
            datasets += u"    <item DataSet=\"%1\" DataSetName=\"%1\"/>\n"_s.arg(band.dataset);
        body += u"    <%1 Name=\"Band%2\" Height=\"20\" Top=\"%3\" Width=\"718.11\" DataSet=\"%4\" DataSetName=\"%4\">\n"
                u"      <TfrxMemoView Name=\"Line%2\" Left=\"0\" Top=\"0\" Width=\"700\" Height=\"18\" "
                u"Font.Name=\"Arial\" Font.Height=\"-11\" Text=\"%5\"/>\n    </%1>\n"_s.arg(band.kind)
                    .arg(n)
                    .arg(top)
                    .arg(band.dataset, band.text.toHtmlEscaped());
        top += 20;
        ++n;
    }
    const QString text = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         u"<TfrxReport Version=\"4.9\" DotMatrixReport=\"False\" ReportOptions.Name=\"test\">\n"
                         u"  <Datasets>\n%1  </Datasets>\n  <Variables/>\n"
                         u"  <TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
                         u"  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
                         u"LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" "
                         u"Orientation=\"poPortrait\">\n%2  </TfrxReportPage>\n</TfrxReport>\n"_s;
    return text.arg(datasets, body).toUtf8();
}

// What a dataset answers for a name on its current record, of the expected type; nothing for a
// name it must not know.
struct ExpectedAnswer {
    UserDataset& dataset;
    QString name;
    std::optional<QVariant> expected;
};

inline void expectAnswers(std::initializer_list<ExpectedAnswer> cases)
{
    for (const ExpectedAnswer& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::optional<QVariant> value = c.dataset.lookup(c.name);
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_EQ(value->typeId(), c.expected->typeId());
            EXPECT_EQ(*value, *c.expected);
        }
    }
}

} // namespace vorn::test

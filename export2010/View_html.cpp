#include "export2010/View_html.h"

#include "foundation/kit/Placing.h"
#include "export2010/CheckerLogPage.h"
#include "platform/files/RegularFile.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalBoxes.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextBrowser>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The checker is a Windows program: its logs are in Windows-1251 unless a byte-order mark or
// the page's charset says otherwise.
QString decodeHtml(const QByteArray& bytes)
{
    const std::optional<QStringConverter::Encoding> named = QStringConverter::encodingForHtml(bytes);
    if (named && *named != QStringConverter::Utf8)
        return QStringDecoder(*named).decode(bytes);
    if (named) {
        // Also what is said when nothing is named: taken only when the bytes are UTF-8 indeed.
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return vorn::decode(bytes, vorn::Codepage::Cp1251);
}

QString messagePage(const QString& title, const QString& text)
{
    return u"<html><body><h3>%1</h3><p>%2</p></body></html>"_s.arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

// What stands for a picture not shown.
QImage noPicture()
{
    QImage icon(u":/qt-project.org/styles/commonstyle/images/file-16.png"_s);
    if (icon.isNull()) {
        icon = QImage(1, 1, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
    }
    return icon;
}

// Gives the page only the pictures of the log's folder. Every name is answered, with a
// decoded picture or a stand-in: the engine reads a name left unanswered, or bytes it cannot
// decode, as a file itself.
class LogBrowser : public QTextBrowser
{
public:
    // The name is the window's, which outlives its browser.
    LogBrowser(const QString& logFileName, QWidget* parent)
        : QTextBrowser(parent)
        , m_logFileName(logFileName)
    {
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QByteArray();
        const QImage picture =
            QImage::fromData(vorn::CheckerLogPage::image(QFileInfo(m_logFileName).absolutePath(), name));
        return picture.isNull() ? noPicture() : picture;
    }

private:
    const QString& m_logFileName;
};

} // namespace

TfView_html::TfView_html(QWidget* parent)
    : vorn::WorkingWindow(parent)
{
    setObjectName(u"fView_html"_s);
    setWindowTitle(u"Просмотр HTML-страницы"_s);

    vorn::placeHeading(this, u"Журнал проверки пачки документов"_s, QRect(16, 8, 768, 26));

    WebBrowser1 = new LogBrowser(LogFileName, this);
    WebBrowser1->setObjectName(u"WebBrowser1"_s);
    WebBrowser1->setGeometry(16, 38, 768, 400);
    WebBrowser1->setOpenLinks(false);

    RzLabel2 = new QLabel(this);
    RzLabel2->setObjectName(u"RzLabel2"_s);
    RzLabel2->setWordWrap(true);
    RzLabel2->setTextFormat(Qt::PlainText);
    RzLabel2->setGeometry(16, 444, 528, 56);

    auto* print = new vorn::Button(u"RzBitBtn2"_s, u"Печать"_s, this);
    print->setGeometry(556, 462, 110, 32);
    connect(print, &QPushButton::clicked, this, &TfView_html::RzBitBtn2Click);
    auto* exit = new vorn::Button(u"RzBitBtn1"_s, u"Выход"_s, this);
    exit->setGeometry(674, 462, 110, 32);
    connect(exit, &QPushButton::clicked, this, &TfView_html::RzBitBtn1Click);
}

TfView_html* TfView_html::open(QWidget* window, const QString& logFileName)
{
    auto* viewer = vorn::newWindow<TfView_html>(window);
    viewer->LogFileName = logFileName;
    viewer->show();
    return viewer;
}

void TfView_html::formShow()
{
    // The folder and the log's own name apart, so that the label can break between them.
    const qsizetype packet = std::max<qsizetype>(LogFileName.indexOf(u"PFR-700"_s), 0);
    RzLabel2->setText(u"Файл журнала проверки: "_s + LogFileName.left(packet) + u' ' + LogFileName.mid(packet));

    QFile log(LogFileName);
    if (const QString refusal = vorn::irregularFileMessage(LogFileName); !refusal.isEmpty()) {
        WebBrowser1->setHtml(messagePage(u"Журнал не показан"_s, refusal));
    } else if (log.open(QIODevice::ReadOnly)) {
        // One byte past the limit tells a page too big without reading it whole.
        const QByteArray bytes = log.read(vorn::CheckerLogPage::kMaxPageBytes + 1);
        const QString page =
            bytes.size() > vorn::CheckerLogPage::kMaxPageBytes ? QString() : vorn::CheckerLogPage::bounded(decodeHtml(bytes));
        const QString refusal = vorn::CheckerLogPage::refusal(bytes.size(), page);
        WebBrowser1->setHtml(refusal.isEmpty() ? page : messagePage(u"Журнал не показан"_s, refusal));
    } else {
        WebBrowser1->setHtml(messagePage(u"Файл не найден"_s, LogFileName));
    }
    WebBrowser1->setFocus();
}

void TfView_html::RzBitBtn2Click()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { WebBrowser1->document()->print(target); });
    vorn::execBox(preview, u"QPrintPreviewDialog"_s, LogFileName);
}

void TfView_html::RzBitBtn1Click()
{
    leave();
}

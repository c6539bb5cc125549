#include "shell/main/AboutBox.h"

#include "platform/process/Process.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalBoxes.h"
#include "platform/text/Numbers.h"
#include "platform/ui/WindowHost.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

const QString kWebPage = QStringLiteral("https://sfr.gov.ru/");
const QString kMail = QStringLiteral("mailto:");

QLabel* linkLabel(const QString& name, const QString& text, const QString& address, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("<a href='%1'>%2</a>").arg(address, text), parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { vorn::openWithDesktop(link); });
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(442, 388);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(166, 202, 240));
    setPalette(palette);

    auto* title = new QLabel(QStringLiteral("Программа подготовки отчетных документов для ПФР"), this);
    title->setObjectName(QStringLiteral("RzLabel1"));
    title->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; font-size: 12pt;"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(20, 20, 402, 60);

    auto* purpose = new QLabel(
        QStringLiteral("Программа предназначена для подготовки отчетных документов для Пенсионного фонда России"), this);
    purpose->setObjectName(QStringLiteral("RzLabel3"));
    purpose->setWordWrap(true);
    purpose->setAlignment(Qt::AlignCenter);
    purpose->setGeometry(20, 100, 402, 60);

    RzLabel2 = new QLabel(this);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setAlignment(Qt::AlignCenter);
    RzLabel2->setGeometry(20, 180, 402, 24);

    linkLabel(QStringLiteral("RzURLLabel1"), kWebPage, kWebPage, this)->setGeometry(20, 230, 402, 24);
    linkLabel(QStringLiteral("RzURLLabel2"), QStringLiteral("Написать письмо"), kMail, this)->setGeometry(20, 260, 402, 24);

    auto* accept = new vorn::Button(QStringLiteral("RzBitBtn1"), QStringLiteral("Принять"), this);
    accept->setGeometry(176, 330, 90, 30);
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, [this] { done(1); });
}

void TAboutBox::reject()
{
    done(1); // Escape clicks the one button
}

int TAboutBox::showModal(const QString& version, const QString& versionDate)
{
    RzLabel2->setText(QStringLiteral("Версия: ") + version + QStringLiteral(" от ") + versionDate);
    if (const vorn::WindowHost* host = vorn::windowHost()) {
        const QSize area = host->centringArea();
        const qint64 left = vorn::roundHalfEven((area.width() - 405) / 2.0);
        const qint64 top = vorn::roundHalfEven((area.height() - 420) / 2.0);
        move(static_cast<int>(std::max<qint64>(left, 0)), static_cast<int>(std::max<qint64>(top, 0)));
    }
    return vorn::execBox(*this, QStringLiteral("TAboutBox"), RzLabel2->text());
}

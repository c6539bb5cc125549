#pragma once

#include "export2010/View_html.h"
#include "export2010/XML_edit.h"
#include "foundation/boxes/Boxes.h"
#include "tests/support/ui/UiHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vorn::test {

using testing::UiHarness;

// Before the current packet's file is written, "Проверка пачки" and "Просмотр пачки в XML" each
// tell the user to write the packets first.
inline void expectNotWrittenYet(QWidget* window, UiHarness& ui)
{
    ui.boxes().forgetShown();
    for (const QString& button : {QStringLiteral("RzBitBtn10"), QStringLiteral("RzBitBtn11")}) {
        ui.boxes().push(box::accept);
        UiHarness::click(window, button);
    }
    EXPECT_EQ(ui.boxes().texts(), QStringList({QStringLiteral("Прежде чем проверять пачки\rих необходимо записать в файлы!"),
                                               QStringLiteral("Прежде чем просматривать пачки\rих необходимо записать в файлы!")}));
}

// Once the current packet's file is written: "Просмотр пачки в XML" opens the XML window on
// it, and "Проверка пачки" runs the fake checker of the folder on it without a message, opens
// the checker's log of that file and leaves the window unlocked with its panel hidden. Both
// windows are closed again.
inline void expectViewedAndChecked(QWidget* window, UiHarness& ui, const QString& file, const QString& checker)
{
    ui.boxes().forgetShown();
    UiHarness::click(window, QStringLiteral("RzBitBtn11"));
    const QList<TfXML_edit*> views = window->findChildren<TfXML_edit*>();
    ASSERT_EQ(views.size(), 1) << ui.boxes().lastText().toStdString();
    EXPECT_EQ(views[0]->XmlFileName, file);
    views[0]->leave();
    UiHarness::settle();

    UiHarness::click(window, QStringLiteral("RzBitBtn10"));
    EXPECT_TRUE(ui.boxes().shown().isEmpty()) << ui.boxes().lastText().toStdString();
    QFile called(QDir(checker).filePath(QStringLiteral("called.txt")));
    ASSERT_TRUE(called.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(called.readAll()).trimmed(), file);
    const QList<TfView_html*> logs = window->findChildren<TfView_html*>();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(QFileInfo(logs[0]->LogFileName).fileName(),
              QFileInfo(file).completeBaseName() + QStringLiteral("-LOG.HTML"));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("RzPanel2"))->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("RzBitBtn2"))->isEnabled())
        << "the window is unlocked after the check";
    logs[0]->close();
    UiHarness::settle();
}

// "Запись пачек в файлы" of the packet numbered `number`, whose file is in the folder already,
// declining to overwrite it: after the packet question when the window asks it ("Текущая"),
// the folder, "Отменить", then the messages that it and the whole run were not written.
inline void declineOverwrite(QWidget* window, UiHarness& ui, const QString& folder, int number, bool asksPackets)
{
    ui.boxes().forgetShown();
    if (asksPackets)
        ui.boxes().push(box::current);
    ui.dialogs().push(folder);
    ui.boxes().push(box::cancel);
    ui.boxes().push(box::accept);
    ui.boxes().push(box::accept);
    UiHarness::click(window, QStringLiteral("RzBitBtn7"));
    QStringList expected;
    if (asksPackets)
        expected << QStringLiteral("Какие пачки записывать?");
    expected << QStringLiteral("Внимание!!!\rПачка №%1\rуже имеется в указанном каталоге!\rПерезаписать данную пачку?")
                    .arg(number)
             << QStringLiteral("Внимание!!!\rПачка №%1 НЕ записана!").arg(number)
             << QStringLiteral("Ни одна пачка не записана!");
    EXPECT_EQ(ui.boxes().texts(), expected);
}

} // namespace vorn::test

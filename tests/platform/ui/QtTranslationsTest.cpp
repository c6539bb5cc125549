#include "platform/ui/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace vorn::qt_translations_test {
namespace {

// Qt's translations stay installed only for the length of one test.
class QtTranslationsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    QTranslator* translator = installRussianQtTranslations(*qApp);
};

// A caption as read: without the mnemonic's "&" and the shortcut after the tab.
QString plain(const QString& caption)
{
    return caption.section(u'\t', 0, 0).remove(u'&');
}

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << plain(action->text());
    }
    return texts;
}

TEST_F(QtTranslationsTest, StandardDialogsAndMenusSpeakRussian)
{
    ASSERT_NE(translator, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";

    // The dialog the program opens when the platform has no native one, as on the offscreen platform.
    QFileDialog dialog(nullptr, QStringLiteral("Экспорт"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << plain(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Имя файла:"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Перейти к:"))) << labels.join(u'|').toStdString();
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList items = actionTexts(*menu);
    EXPECT_TRUE(items.contains(QStringLiteral("Вставить"))) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Отменить действие"))) << items.join(u'|').toStdString();
}

} // namespace
} // namespace vorn::qt_translations_test

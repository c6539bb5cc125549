/*
 * Runs the archiving and the restoring of the current base from one window. Both buttons take the
 * shared m_running flag and then call archive() or restore(), which check the typed fields, ask
 * the user where needed and only then start the outside archiver. A restore that succeeds goes
 * further than a report: it switches the program to the restored base, starts the index run and
 * closes the window. Showing the window sets the fields afresh.
 */
#include "shell/bases/Copy.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Handlers.h"
#include "shell/bases/Archiver.h"
#include "shell/bases/BaseArchive.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "shell/maintenance/Indeks.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>

using namespace Qt::StringLiterals;
using vorn::placeButton;
using vorn::placeLabel;

namespace {

// The trailing folder icon is an action inside the field, named after it with "Button" added, as
// in RzButtonEdit1Button; the parent owns the field.
QLineEdit* buttonEdit(const QString& name, QWidget* parent, const QRect& geometry, TfCopy* window,
                      void (TfCopy::*handler)())
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    QAction* button = edit->addAction(parent->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    button->setObjectName(name + u"Button"_s);
    vorn::connectHandler(button, &QAction::triggered, window, handler);
    return edit;
}

} // namespace

TfCopy::TfCopy(QWidget* parent)
    : vorn::WorkingWindow(parent)
{
    setObjectName(u"fCopy"_s);
    QFrame* panel = vorn::placeFrame(this);

    vorn::placeHeading(panel, u"Архивация и восстановление базы данных"_s, {16, 12, 600, 28});

    placeLabel(panel, u"Укажите каталог для архивирования:"_s, {16, 60, 600, 20});
    RzButtonEdit1 = buttonEdit(u"RzButtonEdit1"_s, panel, {16, 82, 600, 24}, this, &TfCopy::RzButtonEdit1ButtonClick);
    placeLabel(panel, u"Введите имя архива:"_s, {16, 116, 600, 20});
    RzEdit1 = new QLineEdit(panel);
    RzEdit1->setObjectName(u"RzEdit1"_s);
    RzEdit1->setGeometry(16, 138, 300, 24);
    RzBitBtn2 = placeButton(panel, u"RzBitBtn2"_s, u"Архивация"_s, {16, 176, 150, 32});
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, &TfCopy::RzBitBtn2Click);

    placeLabel(panel, u"Выберите файл архива базы данных:"_s, {16, 250, 600, 20});
    RzButtonEdit2 = buttonEdit(u"RzButtonEdit2"_s, panel, {16, 272, 600, 24}, this, &TfCopy::RzButtonEdit2ButtonClick);
    RzCheckBox1 = new QCheckBox(u"Восстанавливать общий файл настроек Vorn_gorv.ini"_s, panel);
    RzCheckBox1->setObjectName(u"RzCheckBox1"_s);
    RzCheckBox1->setGeometry(16, 306, 600, 24);
    RzBitBtn3 = placeButton(panel, u"RzBitBtn3"_s, u"Восстановление"_s, {16, 342, 150, 32});
    connectHandler(RzBitBtn3, &QPushButton::clicked, this, &TfCopy::RzBitBtn3Click);

    RzBitBtn1 = placeButton(panel, u"RzBitBtn1"_s, u"Выход"_s, {680, 460, 110, 32});
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfCopy::RzBitBtn1Click);
}

QString TfCopy::defaultArchiveName(const QDateTime& moment)
{
    // The quoted parts are literal text. H and m have no leading zero, so at 9:07 the name ends in
    // "__9_7".
    return moment.toString(u"'Arhiv_'yyyy'_'MM'_'dd'__'H'_'m"_s);
}

QString TfCopy::archiveFolder()
{
    return vorn::pathForNew(vorn::programContext().programPath(), u"Arhiv"_s);
}

void TfCopy::formShow()
{
    // The name is made anew at each showing, from the present minute, and the box is unticked, so
    // the program INI is replaced only when the user asks for it this time.
    RzButtonEdit1->setText(archiveFolder());
    RzEdit1->setText(defaultArchiveName(vorn::now()));
    RzButtonEdit2->clear();
    RzCheckBox1->setChecked(false);
}

void TfCopy::RzButtonEdit1ButtonClick()
{
    const QString folder = vorn::fileDialogs().chooseFolder(this, u"Выберите каталог для архива"_s, archiveFolder());
    // An empty answer keeps the folder already in the field.
    if (!folder.isEmpty())
        RzButtonEdit1->setText(folder);
}

void TfCopy::RzButtonEdit2ButtonClick()
{
    const QString file = vorn::fileDialogs().openFile(this, u"Выберите файл архива базы данных"_s, archiveFolder(),
                                                      u"Файлы архива *.arj|*.arj|Все файлы *.*|*.*"_s);
    if (!file.isEmpty())
        RzButtonEdit2->setText(file);
}

void TfCopy::RzBitBtn2Click()
{
    // Both buttons test the same flag, so a restore cannot start during an archive run either.
    if (m_running)
        return;
    // Put back on every way out, also by an exception, so that a failed run does not leave the
    // buttons dead.
    const QScopedValueRollback running(m_running, true);
    archive();
}

void TfCopy::RzBitBtn3Click()
{
    if (m_running)
        return;
    const QScopedValueRollback running(m_running, true);
    restore();
}

void TfCopy::RzBitBtn1Click()
{
    // restore() still uses the window after the archiver ends, so leaving has to wait.
    if (!m_running)
        leave();
}

void TfCopy::archive()
{
    const QString typed = RzButtonEdit1->text().trimmed();
    QString folder = vorn::findExisting(QString(), QDir(typed).absolutePath());
    // An empty field is tested apart, because QDir turns it into the working directory, which
    // exists.
    if (typed.isEmpty() || !QFileInfo(folder).isDir()) {
        if (!vorn::confirm(u"Указанного каталога не существует! \rСоздать каталог?"_s)) {
            vorn::warn(u"Архивинование НЕ произведено!"_s);
            return;
        }
        folder = QDir(typed).absolutePath();
        // Even after a yes an empty field stops here, before mkpath() is tried.
        if (typed.isEmpty() || !QDir().mkpath(folder)) {
            vorn::warn(u"Не удалось создать каталог:\r"_s + typed + u"\rАрхивинование НЕ произведено!"_s);
            return;
        }
    }
    const QString name = RzEdit1->text();
    if (name.isEmpty()) {
        vorn::warn(u"Необходимо указать имя архива!"_s);
        return;
    }

    const vorn::ProgramContext& context = vorn::programContext();
    const vorn::Archiver archiver(context.programIni(), context.programPath());
    // No extension is added to the path given to the archiver; the message below adds ".arj" for
    // the user.
    const QString archive = vorn::joinPath(folder, name);
    const vorn::ProgramRun run =
        archiver.add(archive, vorn::baseArchive::filesOf(context.databasePath(), context.programIni().fileName()),
                     context.databasePath());
    // Success takes both a start and exit code 0; failureText() puts the rest into words.
    if (run.started && run.exitCode == 0)
        vorn::warn(u"Копирование завершено!\rРезультат находится в: \r\""_s + archive + u".arj\""_s);
    else
        vorn::warn(archiver.failureText(run));
}

void TfCopy::restore()
{
    const QString archive = vorn::findExisting(QString(), QDir::cleanPath(QDir(RzButtonEdit2->text()).absolutePath()));
    // A folder fails this test too, and the question about losing the data comes only for a file
    // that exists.
    if (RzButtonEdit2->text().isEmpty() || !QFileInfo(archive).isFile()) {
        vorn::warn(u"Указанного файла не существует!"_s);
        return;
    }
    if (!vorn::confirm(u"Внимание!\rПри восстановлении вся текущая\rинформация будет утеряна! \r\r"
                       u"Продолжить восстановление?"_s))
        return;

    const vorn::ProgramContext& context = vorn::programContext();
    const vorn::Archiver archiver(context.programIni(), context.programPath());
    vorn::BaseRestore restore(archiver, context.databasePath(), context.programIni());
    const vorn::RestoreOutcome outcome = restore.run(archive, RzCheckBox1->isChecked());
    // Nothing was replaced, so the window stays open for another try.
    if (!outcome.restored) {
        vorn::warn(outcome.message);
        return;
    }
    QString done = u"Восстановление базы завершено!\r\rПосле восстановления необходима проверка и индексация баз.\r"
                   u"Сейчас она будет запущена автоматически."_s;
    if (!outcome.declinedFolders.isEmpty())
        done += u"\rПути к базам из архива не приняты: "_s + outcome.declinedFolders.join(u", "_s) + u'.';
    vorn::warn(done);
    // A message along with a restored base tells of trouble after the replacement; it does not
    // stop the reindexing.
    if (!outcome.message.isEmpty())
        vorn::warn(outcome.message);

    // The program goes on with its base, and rebuilds its indexes.
    hide();
    try {
        context.changeDatabase(this);
        // The archive holds tables without their index files, so the indexes in the folder do not
        // match the restored tables until this run.
        TfIndeks::drive(nullptr, 0, {vorn::TableGroup::Base, vorn::TableGroup::Classifiers}, TfIndeks::Run::Index);
    } catch (...) {
        leave(); // a hidden window would keep the menu locked
        throw;
    }
    // Called directly, since RzBitBtn1Click() does nothing while m_running is still set.
    close();
}

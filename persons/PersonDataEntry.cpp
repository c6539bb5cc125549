/*
 * Builds the controls that windows editing a person's data have in common and checks typed values
 * against dictionary tables. A window is framed by placePersonEditorFrame, and placeFieldButtons
 * then sets helper buttons beside its fields. Before saving, an editor can pass its values to
 * doubtfulLines and the resulting text to willCorrect, whose answer says whether to stop. No state
 * is kept here between calls: the abbreviation choice lives in the program INI, and the
 * questionnaire dataset is reached through the host widget.
 */
#include "persons/PersonDataEntry.h"

#include "platform/data/DbfDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Components.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/EditorWindow.h"
#include "foundation/kit/Placing.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <tuple>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Searches for the name as typed, then once more with yoAsYe applied. The comparison skips the
// second search when the replacement changes nothing, as for "ИВАН".
bool inDictionary(const QString& table, const QString& name)
{
    DbfDataset book;
    openBaseTable(book, table, u"name"_s);
    // The dictionaries are written with Е: "ФЁДОРОВНА" is the "ФЕДОРОВНА" they hold.
    return book.findKey({name}) || (yoAsYe(name) != name && book.findKey({yoAsYe(name)}));
}

} // namespace

PersonEditorFrame placePersonEditorFrame(EditorWindow& editor, const QString& title, const QString& statusName)
{
    placeHeading(&editor, title, QRect(16, 4, 500, 24));
    auto* pages = new QTabWidget(&editor);
    pages->setObjectName(u"RzPageControl1"_s);
    pages->setGeometry(4, 30, 792, 432);
    QLabel* status = placeLabel(&editor, QString(), QRect(8, 476, 40, 20));
    status->setObjectName(statusName);
    Button* save = placeButton(&editor, u"RzBitBtn2"_s, u"Сохранить"_s, QRect(500, 468, 140, 32));
    Button* exit = placeButton(&editor, u"RzBitBtn1"_s, u"Выход"_s, QRect(650, 468, 140, 32));
    connectHandler(save, &QPushButton::clicked, &editor, &EditorWindow::save);
    connectHandler(exit, &QPushButton::clicked, &editor, &EditorWindow::exit);
    return {pages, status, save, exit};
}

DbfDataset& hostQuestionnaires(QWidget* host)
{
    auto& anket = hostDataset<DbfDataset>(host, u"Dbf_anket"_s);
    if (!anket.isOpen())
        openBaseTable(anket, u"anket.dbf"_s);
    // Set on each call, also for a dataset already open, so a host that had switched to another
    // order gets num back.
    anket.setIndexName(u"num"_s);
    return anket;
}

NumberEdit* placePersonNumber(QWidget* page, const QString& name, double maximum, const QRect& rect)
{
    auto* number = new NumberEdit(name, page);
    number->setRange(0, maximum);
    number->setGeometry(rect);
    return number;
}

bool abbreviationSetting()
{
    return programContext().programIni().readBool(u"Memory"_s, u"Abbreviatura"_s, true);
}

void rememberAbbreviation(bool on)
{
    IniFile& ini = programContext().programIni();
    if (!ini.writeBool(u"Memory"_s, u"Abbreviatura"_s, on))
        warn(u"Не удалось сохранить настройки:\r"_s + ini.errorString());
}

void shareAbbreviationSetting(QWidget* editor, const QList<QCheckBox*>& switches)
{
    for (QCheckBox* clicked : switches) {
        // Qt emits clicked for a user's click but not for setChecked, so ticking the other boxes
        // below does not run their handlers and the setting is written once per click.
        connectHandler(clicked, &QCheckBox::clicked, editor, [clicked, switches] {
            const bool on = clicked->isChecked();
            for (QCheckBox* other : switches)
                other->setChecked(on);
            rememberAbbreviation(on);
        });
    }
}

void showSpecialBirthDate(const QCheckBox& special, DateEdit& date, const QList<NumberEdit*>& parts)
{
    const bool on = special.isChecked();
    date.setEnabled(!on);
    date.setBackgroundRole(on ? QPalette::Button : QPalette::Base);
    for (NumberEdit* part : parts)
        part->setEnabled(on);
}

QString doubtfulLines(const DoubtedValues& values)
{
    QString lines;
    const std::tuple<const QString&, QString, QString> looked[] = {
        {values.name, u"s_name.dbf"_s, u"- Имя"_s},
        {values.father, u"s_father.dbf"_s, u"- Отчество"_s},
        {values.locality, u"m_punkt.dbf"_s, u"- Населенный пункт места рождения"_s},
        {values.district, u"m_rayon.dbf"_s, u"- Район места рождения"_s},
        {values.region, u"m_region.dbf"_s, u"- Регион места рождения"_s},
        {values.country, u"country.dbf"_s, u"- Страна места рождения"_s}};
    for (const auto& [value, table, line] : looked) {
        if (!value.isEmpty() && !inDictionary(table, value))
            lines += line + u'\r';
    }
    // 1929 is doubted, 1930 is not. An unknown first name with a birth in 1929 gives "- Имя\r-
    // Дата рождения\r"; each line carries its own \r, so willCorrect can append the rest of its
    // question directly.
    if (values.birth.isValid() && values.birth.year() < 1930)
        lines += u"- Дата рождения\r"_s;
    return lines;
}

bool willCorrect(const QString& lines)
{
    // With no lines the && stops before confirm and no question appears, so false means either
    // nothing doubtful or a user who keeps the values.
    return !lines.isEmpty()
        && confirm(u"Внимание!\rУказанные данные по полям:\r"_s + lines
                   + u"не содержатся в справочниках,\rлибо не похожи на корректные значения.\r"
                     u"Возможно в этих полях содержатся\rошибочные данные.\rБудете исправлять?"_s);
}

void addToDictionary(const Dictionary& dictionary, const QString& text)
{
    if (text.isEmpty()) {
        warn(dictionary.emptyMessage);
        return;
    }
    DbfDataset book;
    openBaseTable(book, dictionary.table, u"name"_s);
    if (book.findKey({text})) {
        warn(dictionary.caption + text + u"\rУЖЕ ЕСТЬ в справочнике."_s);
        return;
    }
    // The success message follows post, so an exception thrown while the row is being written
    // leaves it unshown.
    book.append();
    book.setValue(u"name"_s, text);
    book.post();
    warn(dictionary.caption + text + u'\r' + dictionary.added);
}

QList<QWidget*> placeFieldButtons(QWidget* window, QWidget* page, QWidget* field, const QStringList& names,
                                  std::function<void()> pick, const Dictionary* dictionary)
{
    QList<QWidget*> buttons;
    // The field must already have its geometry, since the buttons are placed from it. They are 22
    // wide in steps of 24: a field at x 100 and 200 wide gets them at 302, 326 and 350.
    QRect rect(field->x() + field->width() + 2, field->y(), 22, 22);
    Button* picking = placeGlyphButton(page, names.value(0), u"..."_s, u"Выбор из справочника"_s, rect);
    connectHandler(picking, &QPushButton::clicked, window, std::move(pick));
    rect.translate(24, 0);
    Button* clearing = placeGlyphButton(page, names.value(1), u"X"_s, u"Очистить поле"_s, rect);
    connectHandler(clearing, &QPushButton::clicked, window, [field] { setComponentText(field, QString()); });
    buttons << picking << clearing;
    if (dictionary != nullptr) {
        rect.translate(24, 0);
        Button* adding = placeGlyphButton(page, names.value(2), u"+"_s, u"Добавить в справочник"_s, rect);
        // The lambda keeps the pointer, not a copy, so the Dictionary must outlive the button, as
        // namespace constants such as kNames do. The field's text is read at the click.
        connectHandler(adding, &QPushButton::clicked, window,
                       [field, dictionary] { addToDictionary(*dictionary, componentText(field)); });
        buttons << adding;
    }
    return buttons;
}

} // namespace vorn

#pragma once

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace vorn {

class Button;
class DateEdit;
class DbfDataset;
class EditorWindow;
class LineEdit;
class NumberEdit;

// What the editors of a person's data share.

// The frame of an editor of a person's data: the title, the page control RzPageControl1
// under it, the status label in the bottom left corner (named `statusName`) that marks a
// questionnaire found, and "Сохранить" (RzBitBtn2) and "Выход" (RzBitBtn1) saving and
// leaving.
struct PersonEditorFrame {
    QTabWidget* pages;
    QLabel* status;
    Button* save;
    Button* exit;
};
PersonEditorFrame placePersonEditorFrame(EditorWindow& editor, const QString& title, const QString& statusName);

// The questionnaires (anket.dbf) of the host list, Dbf_anket, opened when the list has not
// yet, on the tag num.
DbfDataset& hostQuestionnaires(QWidget* host);

// The person's questionnaire row is not found (by a damaged index, say).
inline const QString kQuestionnaireMissing =
    QStringLiteral("Не обнаружены анкетные данные сотрудника.\rВозможно повреждены индексы баз данных.\r"
                   "Запустите индексацию баз данных (Сервис-Реорганизация базы).");

// A whole-number box from 0 to `maximum` (personnel number, parts of a special birth date).
NumberEdit* placePersonNumber(QWidget* page, const QString& name, double maximum, const QRect& rect);

// [Memory] Abbreviatura of the program INI (default true): whether addresses are saved with
// "Д.", "КОРП.", "КВ.". Remembering it writes it at once; a failed write is told in TfWarning.
bool abbreviationSetting();
void rememberAbbreviation(bool on);
// The abbreviation switches of an editor's addresses follow the one setting: a click on any
// of them ticks or clears them all alike and remembers it.
void shareAbbreviationSetting(QWidget* editor, const QList<QCheckBox*>& switches);

// The special (incomplete) birth date: ticked, the date is locked (its value kept) and its
// day, month and year opened; cleared, the other way round.
void showSpecialBirthDate(const QCheckBox& special, DateEdit& date, const QList<NumberEdit*>& parts);

// The dictionaries of first names, patronymics and birthplaces (s_name.dbf, s_father.dbf,
// m_punkt.dbf, m_rayon.dbf, m_region.dbf, country.dbf) as the editors of a person's data
// consult them: a value is found when the table's name tag holds it exactly.

// What an editor entered of a person that the dictionaries may lack.
struct DoubtedValues {
    QString name;
    QString father;
    QString locality; // of the birthplace
    QString district;
    QString region;
    QString country;
    QDate birth;      // invalid when none: then there is no year to doubt
};

// The lines ("- Имя\r", ...) of the values not found, and "- Дата рождения" for a birth
// year before 1930.
QString doubtfulLines(const DoubtedValues& values);

// Asks about the lines in TfWarning2 when there are any: true when the user will correct
// them ("Принять"), so that the save stops.
bool willCorrect(const QString& lines);

// "Добавить в справочник" beside a field: the dictionary and the messages naming it.
struct Dictionary {
    QString table;
    QString emptyMessage; // the field is empty
    QString caption;      // "Имя: "
    QString added;        // after the text: "добавлено в справочник."
};
inline const Dictionary kNames{QStringLiteral("s_name.dbf"), QStringLiteral("Имя не указано,\rдобавление невозможно."),
                               QStringLiteral("Имя: "), QStringLiteral("добавлено в справочник.")};
inline const Dictionary kFathers{QStringLiteral("s_father.dbf"),
                                 QStringLiteral("Отчество не указано,\rдобавление невозможно."),
                                 QStringLiteral("Отчество: "), QStringLiteral("добавлено в справочник.")};
inline const Dictionary kLocalities{QStringLiteral("m_punkt.dbf"),
                                    QStringLiteral("Населенный пункт не указан,\rдобавление невозможно."),
                                    QStringLiteral("Населенный пункт: "), QStringLiteral("добавлен в справочник.")};
inline const Dictionary kDistricts{QStringLiteral("m_rayon.dbf"),
                                   QStringLiteral("Район не указан,\rдобавление невозможно."),
                                   QStringLiteral("Район: "), QStringLiteral("добавлен в справочник.")};
inline const Dictionary kRegions{QStringLiteral("m_region.dbf"),
                                 QStringLiteral("Регион не указан,\rдобавление невозможно."),
                                 QStringLiteral("Регион: "), QStringLiteral("добавлен в справочник.")};

// Appends the text to the dictionary unless it is empty or already there; tells which in
// TfWarning.
void addToDictionary(const Dictionary& dictionary, const QString& text);

// A field's buttons just right of it on the page, named in this order: "..." running `pick`,
// "X" emptying the field (a text edit or a list) and, given a dictionary, "+" adding the
// field's text to it. Their handlers run under the window's safety net; returned so that a
// host can lock or move them.
QList<QWidget*> placeFieldButtons(QWidget* window, QWidget* page, QWidget* field, const QStringList& names,
                                  std::function<void()> pick, const Dictionary* dictionary);

} // namespace vorn

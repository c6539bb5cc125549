#pragma once

#include "export2010/PacketFile.h"
#include "export2010/ServiceFeatures.h"
#include "export2010/WorkTables.h"

#include <QDate>
#include <QList>
#include <QVariantList>
#include <optional>
#include <QSet>
#include <QString>

namespace vorn {

class SqlRow;

// The order of the forms: "ФАМИЛИЯ ИМЯ ОТЧЕСТВО", "СТРАХОВОЙ НОМЕР", "ТАБЕЛЬНЫЙ НОМЕР".
enum class FormOrder { Name, Snils, Tabnum };

// " ORDER BY" the persons (alias spis) in the order, the form number (of the form table's
// alias) settling equal keys, so that a forming is always repeated exactly.
QString formOrderBy(FormOrder order, const QString& formAlias);

// The conditions of an export's selection with their values in statement order, which the
// forms and their periods are both selected by.
struct FormConditions {
    QString text;
    QVariantList params;

    // Adds a condition, joined to those before by "and"; a value is given for its "?".
    void add(const QString& condition);
    void add(const QString& condition, const QVariant& value);
};

// The forms of the table (under its alias) with their persons spis and ank: "SELECT <columns>
// FROM spisok spis, anket ank, <table> <alias> WHERE" the person's rows, the conditions and,
// when only some are exported, the departments, in the order asked. The values of the
// statement's "?" are returned in `params`.
QString personFormsStatement(const QString& columns, const QString& table, const QString& alias,
                             const FormConditions& conditions, const std::optional<QList<qint64>>& departments,
                             FormOrder order, QVariantList& params);

// Texts that many forms repeat (categories, kinds, names, addresses) share one copy: a large
// employer's forms would otherwise hold each of them hundreds of thousands of times.
using TextPool = QSet<QString>;

// Reads a row of a result by position, column after column.
class RowColumns {
public:
    explicit RowColumns(const SqlRow& row, TextPool* pool = nullptr) : m_row(row), m_pool(pool) {}
    QString text();
    // A text no other form has.
    QString ownText();
    qint64 integer();
    int small() { return static_cast<int>(integer()); }
    double real();
    QDate date();
    void skip(int columns) { m_next += columns; }

private:
    const SqlRow& m_row;
    TextPool* m_pool;
    int m_next = 0;
};

// What every form of an export starts with: its own number and its insured person.
struct FormPerson {
    qint64 num = 0;    // the person
    qint64 numDoc = 0; // the form
    QString family;
    QString name;
    QString father;
    QString snils;
};

// The person a form names at the fund: the eleven digits of the insurance number, or, for a
// person without one, his row ("#" and his number). Two forms name one person exactly when
// their keys are equal.
QString personKeyOf(const FormPerson& form);

// A person named in a packet twice, for the message that refuses the forming: his names and
// number, then what names the packet.
QString personTwiceLine(const FormPerson& form, const QString& packet);
// The message that refuses a forming whose packets would name persons twice, a line each (the
// first few of them, the rest counted, as a message box does not scroll).
QString personsTwiceInPacketMessage(const QStringList& personLines);

// The form's row of a packet's contents: the person and the form, with the person's names as
// its text; the forming adds the codes of the group after them.
ContentRow personContentRow(const FormPerson& form);

// The columns that readFormPerson reads: the form's (under its alias) and the person's (spis).
QString formPersonColumns(const QString& formAlias);
void readFormPerson(RowColumns& columns, FormPerson& form);

// The questionnaire's address columns (alias ank) that readPersonAddress reads: the actual
// address, its country, then the registration address.
QString personAddressColumns();
// The actual address when any of its fields (the country included) is filled, else the
// registration address.
RussianAddress readPersonAddress(RowColumns& columns);

// The condition columns of a period table under its alias that readConditions reads, the
// position with them when asked.
QString conditionColumns(const QString& alias, bool position = false);
void readConditions(RowColumns& columns, PeriodConditions& row, bool position = false);

} // namespace vorn

/*
 * Builds the pieces of SQL text that select forms with their persons, and reads the result rows
 * back into structures. Each column list has a reader that takes its columns by position through a
 * RowColumns, so the two have to change together and be used in the same order. The person part
 * also gives the key that identifies a person across forms, and the lines and message that name
 * repeated persons.
 */
#include "export2010/FormRows.h"

#include "persons/Snils.h"
#include "platform/sql/SqlConnection.h"

using namespace Qt::StringLiterals;

namespace vorn {

QString formOrderBy(FormOrder order, const QString& formAlias)
{
    switch (order) {
    case FormOrder::Name: return u" ORDER BY spis.family, spis.name, spis.father, %1.num_doc"_s.arg(formAlias);
    case FormOrder::Snils: return u" ORDER BY spis.snils, %1.num_doc"_s.arg(formAlias);
    case FormOrder::Tabnum: return u" ORDER BY spis.tabnum, %1.num_doc"_s.arg(formAlias);
    }
    return {};
}

// Adding "a=?" and then "b=?" gives "a=? and b=?". A condition with "or" in it needs parentheses
// of its own, since "and" binds tighter.
void FormConditions::add(const QString& condition)
{
    text += (text.isEmpty() ? QString() : u" and "_s) + condition;
}

void FormConditions::add(const QString& condition, const QVariant& value)
{
    add(condition);
    params.append(value);
}

QString personFormsStatement(const QString& columns, const QString& table, const QString& alias,
                             const FormConditions& conditions, const std::optional<QList<qint64>>& departments,
                             FormOrder order, QVariantList& params)
{
    QString statement = u"SELECT %1 FROM spisok spis, anket ank, %2 %3 WHERE spis.num=ank.num and %3.num=spis.num"_s
                            .arg(columns, table, alias);
    if (!conditions.text.isEmpty())
        statement += u" and "_s + conditions.text;
    // Replaces what params held. The conditions' values come first because their "?" stand before
    // those of the department list; the columns must therefore hold no "?".
    params = conditions.params;
    // An empty list counts like an absent one: no department is filtered out.
    if (departments && !departments->isEmpty())
        statement += u" and ank.otdel IN "_s + sqlInList(*departments, params);
    return statement + formOrderBy(order, alias);
}

QString RowColumns::text()
{
    QString read = m_row.text(m_next++);
    // insert returns the entry already in the pool when there is an equal one, so the text just
    // read is dropped and the shared copy returned.
    return m_pool && !read.isEmpty() ? *m_pool->insert(std::move(read)) : read;
}

QString RowColumns::ownText()
{
    return m_row.text(m_next++);
}

qint64 RowColumns::integer()
{
    return m_row.integer(m_next++);
}

double RowColumns::real()
{
    return m_row.real(m_next++);
}

QDate RowColumns::date()
{
    return m_row.date(m_next++);
}

QString formPersonColumns(const QString& formAlias)
{
    return u"%1.num, %1.num_doc, spis.family, spis.name, spis.father, spis.snils"_s.arg(formAlias);
}

QString personKeyOf(const FormPerson& form)
{
    // The "#" keeps a person number apart from any insurance number: person 57 without one gets
    // "#57".
    return snilsDigits(form.snils).value_or(u"#"_s + QString::number(form.num));
}

QString personTwiceLine(const FormPerson& form, const QString& packet)
{
    QStringList person{form.family.trimmed(), form.name.trimmed(), form.father.trimmed(), form.snils.trimmed()};
    person.removeAll(QString());
    return person.join(u' ') + u", "_s + packet;
}

QString personsTwiceInPacketMessage(const QStringList& personLines)
{
    constexpr qsizetype kNamed = 10;
    QStringList lines = personLines.mid(0, kNamed);
    // With 13 persons the first ten are named and one more line counts the other 3.
    if (personLines.size() > kNamed)
        lines << u"и еще "_s + QString::number(personLines.size() - kNamed);
    return u"Формы одного застрахованного лица\rне могут выгружаться дважды в одной пачке:\r"_s + lines.join(u'\r')
        + u"\rВыгрузка невозможна!"_s;
}

ContentRow personContentRow(const FormPerson& form)
{
    ContentRow row;
    row.num = form.num;
    row.numDoc = form.numDoc;
    row.fio = form.family + u' ' + form.name + u' ' + form.father;
    return row;
}

void readFormPerson(RowColumns& c, FormPerson& form)
{
    form.num = c.integer();
    form.numDoc = c.integer();
    form.family = c.text();
    form.name = c.text();
    form.father = c.text();
    // A number no other person has.
    form.snils = c.ownText();
}

namespace {

// Has to equal the number of columns readAddress takes, or the skip in readPersonAddress would
// leave later reads at the wrong column.
constexpr int kAddressColumns = 9;

RussianAddress readAddress(RowColumns& c)
{
    RussianAddress a;
    a.index = c.text();
    a.region = c.text();
    a.district = c.text();
    a.town = c.text();
    a.locality = c.text();
    a.street = c.text();
    a.house = c.text();
    a.building = c.text();
    a.flat = c.text();
    return a;
}

bool isEmpty(const RussianAddress& a)
{
    return a.index.isEmpty() && a.region.isEmpty() && a.district.isEmpty() && a.town.isEmpty()
        && a.locality.isEmpty() && a.street.isEmpty() && a.house.isEmpty() && a.building.isEmpty()
        && a.flat.isEmpty();
}

} // namespace

QString personAddressColumns()
{
    return u"ank.f_index, ank.f_region, ank.f_rayon, ank.f_gorod, ank.f_punkt, ank.f_street, ank.f_dom, ank.f_korp, "
           u"ank.f_flat, ank.f_country, "
           u"ank.r_index, ank.r_region, ank.r_rayon, ank.r_gorod, ank.r_punkt, ank.r_street, ank.r_dom, ank.r_korp, "
           u"ank.r_flat"_s;
}

// Both ways move on by 19 columns, 9 + 1 + 9, so whatever is read next starts at the right place.
// A filled country alone makes the actual address win, even if its nine fields are empty.
RussianAddress readPersonAddress(RowColumns& columns)
{
    RussianAddress actual = readAddress(columns);
    const bool hasCountry = !columns.text().isEmpty();
    if (!isEmpty(actual) || hasCountry) {
        columns.skip(kAddressColumns);
        return actual;
    }
    return readAddress(columns);
}

QString conditionColumns(const QString& alias, bool position)
{
    QString columns = u"%1.ter_us, %1.koef, %1.us_tr, %1.kps, %1.its_osn, %1.par1, %1.par2, %1.its_ds, %1.v_let, "
                      u"%1.vpar1, %1.vpar2, %1.vpar3"_s.arg(alias);
    if (position)
        columns += u", %1.dolgn"_s.arg(alias);
    return columns;
}

// The position flag has to match the one given to conditionColumns: 12 columns are read without it
// and 13 with it.
void readConditions(RowColumns& c, PeriodConditions& p, bool position)
{
    p.terUs = c.text();
    p.koef = c.real();
    p.usTr = c.text();
    p.kps = c.text();
    p.itsOsn = c.text();
    p.par1 = c.integer();
    p.par2 = c.integer();
    p.itsDs = c.text();
    p.vLet = c.text();
    p.vpar1 = c.integer();
    p.vpar2 = c.integer();
    p.vpar3 = c.real();
    if (position)
        p.dolgn = c.text();
}

} // namespace vorn

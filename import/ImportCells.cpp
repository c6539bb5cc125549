/*
 * Reads packet values by description: each cell names a path, a kind and a target field, and
 * readCells() turns a list of them into field values. importGrid() and signerCells() build such
 * lists, for numbered sums and for the person who signs. The signer's document name needs one more
 * step, applyDocumentCode(), after reading and before the values are stored. A value that is
 * missing or cannot be converted becomes a zero of its kind, so the result has one entry for each
 * cell.
 */
#include "import/ImportCells.h"

#include "printing/CalculationEntries.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

QVariant zeroOf(ImportCell::Kind kind)
{
    // Each zero has the type a successful conversion would give, so a field gets the same variant
    // type either way.
    switch (kind) {
    case ImportCell::Kind::Whole:
        return 0;
    case ImportCell::Kind::Amount:
        return 0.0;
    case ImportCell::Kind::Text:
        return QString();
    case ImportCell::Kind::Date:
    case ImportCell::Kind::RequiredDate:
        return QDate();
    }
    return {};
}

// An empty optional means the text was given but is malformed; a blank Date is a success that
// holds a null date.
std::optional<QVariant> converted(const ImportCell& cell, const QString& text)
{
    switch (cell.kind) {
    case ImportCell::Kind::Whole:
        if (const std::optional<int> value = strictWhole(text))
            return *value;
        return std::nullopt;
    case ImportCell::Kind::Amount:
        if (const std::optional<double> value = strictAmount(text))
            return *value;
        return std::nullopt;
    case ImportCell::Kind::Text:
        // Text cannot fail to convert. A width of 0 would cut it to nothing, and only a negative
        // one leaves it whole.
        return cell.width < 0 ? text : text.left(cell.width);
    case ImportCell::Kind::Date:
        if (isEmptyValue(text))
            return QDate();
        // A Date that is not blank follows the same rule as a required one; only the blank case
        // differs.
        [[fallthrough]];
    case ImportCell::Kind::RequiredDate:
        if (const std::optional<QDate> value = packetDate(text))
            return *value;
        return std::nullopt;
    }
    return std::nullopt;
}

const QStringList& identityDocumentCodes()
{
    static const QStringList codes = {
        u"ВИД НА ЖИТЕЛЬ"_s,  u"ВОЕН БИЛЕТ ОЗ"_s, u"ВОЕННЫЙ БИЛЕТ"_s,  u"ВРЕМ БЕЗ ГРАЖД"_s, u"ВРЕМ УБЕЖ"_s,
        u"ВРЕМ УДОСТ"_s,     u"ДИППАСПОРТ РФ"_s, u"ЗГПАСПОРТ"_s,      u"ЗГПАСПОРТ РФ"_s,   u"ИНПАСПОРТ"_s,
        u"ПАСПОРТ"_s,        u"ПАСПОРТ МОРФЛТ"_s, u"ПАСПОРТ МОРЯКА"_s, u"ПАСПОРТ РОССИИ"_s, u"СВИД БЕЖЕНЦА"_s,
        u"СВИД О РОЖД"_s,    u"СВИД О РОЖД ИН"_s, u"СПРАВКА ОБ ОСВ"_s, u"УДОС ОФИЦЕРА"_s,   u"УДОСТ БЕЖЕНЦА"_s,
        u"УДОСТ ОФИЦЕРА"_s};
    return codes;
}

} // namespace

XmlNode elementAlong(const XmlNode& from, const QStringList& path)
{
    // An empty path yields the starting element itself.
    XmlNode node = from;
    for (const QString& step : path) {
        node = lookup(node, step);
        if (!node)
            break;
    }
    return node;
}

FieldValues readCells(const XmlNode& from, const ImportCells& cells,
                      const std::function<void(const QString&)>& warn)
{
    FieldValues values;
    values.reserve(cells.size());
    for (const ImportCell& cell : cells) {
        QVariant value = zeroOf(cell.kind);
        // A missing element is silent and leaves the zero; the warning is for an element that is
        // there but does not convert. A Whole cell reading "abc" warns and gives 0.
        if (const XmlNode element = elementAlong(from, cell.path)) {
            if (const std::optional<QVariant> read = converted(cell, element.text()))
                value = *read;
            else
                warn(cell.warning);
        }
        // Appended even when nothing was read, so that writing over an existing row replaces its
        // old value with zero.
        values.append({cell.field, value});
    }
    return values;
}

ImportCells importGrid(const QStringList& group, const QList<ImportLine>& lines, const QList<CellColumn>& columns,
                          ImportCell::Kind kind,
                          const std::function<QString(const QString& column, int line)>& warning)
{
    ImportCells cells;
    for (const ImportLine& line : lines) {
        for (const CellColumn& column : columns) {
            cells.append({u"S_%1_%2"_s.arg(line.number).arg(column.column), group + line.row + QStringList{column.element},
                          kind, warning(column.element, line.number)});
        }
    }
    return cells;
}

const QList<CellColumn>& sumColumns()
{
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const QList<CellColumn> columns = {{3, u"СуммаВсегоСначалаРасчетногоПериода"_s},
                                              {4, u"СуммаПоследние1месяц"_s},
                                              {5, u"СуммаПоследние2месяц"_s},
                                              {6, u"СуммаПоследние3месяц"_s}};
    return columns;
}

QString lineWarning(const QString& words, const QString& column, int line)
{
    // Nothing is put between the words and the column name, so the words must end with their own
    // space.
    return u"Предупреждение. "_s + words + column + u" строки "_s + QString::number(line) + u'.';
}

ImportCells signerCells(int nomerWidth)
{
    using Kind = ImportCell::Kind;
    const QString fio = u"ФИОлицаПодтверждающегоСведения"_s;
    const QString document = u"ДокументПодтверждающийПолномочияПредставителя"_s;
    // The last number in a cell is its width in characters; cells without one are taken whole. The
    // document name is among these, as applyDocumentCode() compares it in full.
    return {
        {u"tip_plat"_s, {u"ЛицоПодтверждающееСведения"_s}, Kind::Text, u"Предупреждение. Неправильный Тип плательщика."_s, 1},
        {u"fam_predst"_s, {fio, u"Фамилия"_s}, Kind::Text, u"Предупреждение. Неправильная Фамилия плательщика."_s, 30},
        {u"nam_predst"_s, {fio, u"Имя"_s}, Kind::Text, u"Предупреждение. Неправильное Имя плательщика."_s, 20},
        {u"fat_predst"_s, {fio, u"Отчество"_s}, Kind::Text, u"Предупреждение. Неправильное Отчество плательщика."_s, 30},
        {u"naimen_dok"_s, {document, u"НаименованиеУдостоверяющего"_s}, Kind::Text,
         u"Предупреждение. Неправильное НаименованиеУдостоверяющего."_s},
        {u"ser1"_s, {document, u"СерияРимскиеЦифры"_s}, Kind::Text, u"Предупреждение. Неправильная СерияРимскиеЦифры."_s, 8},
        {u"ser2"_s, {document, u"СерияРусскиеБуквы"_s}, Kind::Text, u"Предупреждение. Неправильная СерияРусскиеБуквы."_s, 8},
        {u"nomer"_s, {document, u"НомерУдостоверяющего"_s}, Kind::Text,
         u"Предупреждение. Неправильный НомерУдостоверяющего."_s, nomerWidth},
        {u"d_vid"_s, {document, u"ДатаВыдачи"_s}, Kind::Date, u"Предупреждение. Неправильная ДатаВыдачи."_s},
        {u"kem_vid"_s, {document, u"КемВыдан"_s}, Kind::Text, u"Предупреждение. Неправильное КемВыдан."_s},
        {u"d_zapol"_s, {u"ДатаЗаполнения"_s}, Kind::Date, u"Предупреждение. Неправильная ДатаЗаполнения."_s},
    };
}

// Run it once per list: a second pass would find the name already emptied and insert another
// tip_dok. A list without naimen_dok is left unchanged.
void applyDocumentCode(FieldValues& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).first != u"naimen_dok")
            continue;
        const QString name = values.at(i).second.toString();
        // The match is exact, including case. "ПАСПОРТ" gives tip_dok "ПАСПОРТ" and an empty
        // naimen_dok, while "Паспорт" gives "ПРОЧЕЕ" and keeps the name. An empty name also counts
        // as "ПРОЧЕЕ".
        const bool coded = identityDocumentCodes().contains(name);
        // Has to come before the insertion, which moves naimen_dok to i + 1 and puts tip_dok at i.
        values[i].second = coded ? QString() : name;
        values.insert(i, {u"tip_dok"_s, coded ? name : u"ПРОЧЕЕ"_s});
        return;
    }
}

QVariant fieldValue(const FieldValues& values, QStringView field)
{
    // The first match wins if a field occurs twice.
    for (const auto& [name, value] : values) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace vorn

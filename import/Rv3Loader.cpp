/*
 * Loads one calculation at the additional tariff into a single row of rv3.dbf, without child
 * tables. One cell table covers the header, the lines and the signer, so read() fills m_values in
 * one pass, and key() and calculationValues() both draw on that list. They therefore need read()
 * to have run before.
 */
#include "import/Rv3Loader.h"

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

using Cell = ImportCell::Kind;

// The lambda is called on the spot, once, so that the long element names shared by many paths can
// be named and the finished table kept for later calls.
const ImportCells& calculationCells()
{
    static const ImportCells cells = [] {
        const QString settlement = u"РасчетПоНачисленнымИуплаченнымВзносам"_s;
        const QString charged = u"НачисленоСначалаРасчетногоПериода"_s;
        const QString paid = u"УплаченоСначалаРасчетногоПериода"_s;
        const QString base = u"РасчетБазыДляНачисленияВзносовПоДополнительномуТарифу"_s;
        const QString debt = u"СведенияОзадолженностиПоВзносамПоДополнительномуТарифуПоСостояниюНа31.12.2009"_s;
        const QString sum = u"СуммаВзноса"_s;
        const auto amount = [&](const QString& field, const QStringList& path, const QString& warning) {
            return ImportCell{field, path, Cell::Amount, warning};
        };
        const auto line = [&](int number, const QStringList& path) {
            return amount(u"S_%1_3"_s.arg(number), path,
                          u"Предупреждение. Неправильная Сумма взноса строки %1."_s.arg(number));
        };
        ImportCells all = {
            {u"Korr"_s, {u"НомерКорректировки"_s}, Cell::Whole, u"Предупреждение. Неправильный Номер корректировки."_s},
            {u"Period"_s, {u"КодОтчетногоПериода"_s}, Cell::Whole, u"Предупреждение. Неправильный Код отчетного периода."_s},
            {u"Year"_s, {u"КалендарныйГод"_s}, Cell::Whole, u"Предупреждение. Неправильный Календарный год."_s},
            {u"kol_zl"_s, {u"КоличествоЗЛ"_s}, Cell::Whole, u"Предупреждение. Неправильное Количество застрахованных лиц."_s},
            {u"tarif"_s, {u"КодУстановленногоТарифа"_s}, Cell::Text,
             u"Предупреждение. Неправильный Код установленного тарифа."_s, 2},
            {u"kol_list"_s, {u"КоличествоЛистовПриложения"_s}, Cell::Whole,
             u"Предупреждение. Неправильное Количество листов приложения."_s},
            // The fund's text of line 100 begins its word with a Latin C.
            amount(u"S_100_3"_s, {settlement, u"ОстатокВзносовНаНачалоРасчетногоПериода"_s, sum},
                   u"Предупреждение. Неправильная Cумма взноса строки 100."_s),
            line(110, {settlement, charged, u"ВсегоСначалаРасчетногоПериода"_s, sum}),
            line(111, {settlement, charged, u"ПоследниеТриМесяца1"_s, sum}),
            line(112, {settlement, charged, u"ПоследниеТриМесяца2"_s, sum}),
            line(113, {settlement, charged, u"ПоследниеТриМесяца3"_s, sum}),
            line(120, {settlement, u"ДоначисленоСначалаРасчетногоПериода"_s, sum}),
            line(140, {settlement, paid, u"ВсегоСначалаРасчетногоПериода"_s, sum}),
            line(141, {settlement, paid, u"ПоследниеТриМесяца1"_s, sum}),
            line(142, {settlement, paid, u"ПоследниеТриМесяца2"_s, sum}),
            line(143, {settlement, paid, u"ПоследниеТриМесяца3"_s, sum})};
        const std::pair<int, QString> baseColumns[] = {{3, u"СуммаВсегоСначалаРасчетногоПериода"_s},
                                                       {4, u"СуммаПоследние1месяц"_s},
                                                       {5, u"СуммаПоследние2месяц"_s},
                                                       {6, u"СуммаПоследние3месяц"_s}};
        for (const auto& [column, element] : baseColumns) {
            all << amount(u"S_200_%1"_s.arg(column), {base, element},
                          u"Предупреждение. Неправильная "_s + element + u" строки 200."_s);
        }
        all << line(510, {debt, u"ОстатокЗадолженностиНаНачалоРасчетногоПериода"_s, sum})
            << line(520, {debt, u"УплаченоВотчетномПериоде"_s, sum});
        // The signer's cells join the same table, which is why read() can hand the one list to
        // applyDocumentCode().
        return all + signerCells(8);
    }();
    return cells;
}

} // namespace

Rv3Loader::Rv3Loader(const ImportRun& run)
    : CalculationLoader(run, {u"РАСЧЕТ_ПО_ВЗНОСАМ_ПО_ДОПОЛНИТЕЛЬНОМУ_ТАРИФУ_ЛЭВС"_s, u"rv3.dbf"_s, {}, u"num_rv3"_s,
                              u"РСВ-3"_s})
{
}

// m_values is replaced whole, so nothing of an earlier calculation needs clearing. The document
// code comes last because it takes the values just read.
void Rv3Loader::read(const XmlNode& calculation)
{
    copyEmployerDetails(calculation);
    m_values = readCells(calculation, calculationCells());
    applyDocumentCode(m_values);
}

// The tariff code is part of the key: calculations of the same year, period and correction number
// under two tariffs are kept apart. The names must match those in calculationCells().
FieldValues Rv3Loader::key() const
{
    return {{u"Year"_s, fieldValue(m_values, u"Year")},
            {u"Period"_s, fieldValue(m_values, u"Period")},
            {u"tarif"_s, fieldValue(m_values, u"tarif")},
            {u"Korr"_s, fieldValue(m_values, u"Korr")}};
}

FieldValues Rv3Loader::calculationValues() const
{
    return m_values;
}

} // namespace vorn

/*
 * Loads one register per packet as a record of dsv3.dbf with its employees as rows of dsv3zl.dbf,
 * tied by num_doc. load() first collects everything in m_register and m_employees, and only then
 * calls write(), so a refused or skipped register changes no row. findRegister() leaves the
 * register table on the matching record, which write() edits when replacing. m_position tells
 * which employee a log line is about, 0 standing for the register itself.
 */
#include "import/Dsv3Loader.h"

#include "import/ImportLog.h"
#include "platform/dbf/DbfTable.h"
#include "printing/PacketDocuments.h"
#include "printing/PacketReader.h"

using namespace Qt::StringLiterals;

namespace vorn {

Dsv3Loader::Dsv3Loader(const ImportRun& run)
    : PacketLoader(run)
{
}

QString Dsv3Loader::lineNumber() const
{
    return m_position > 0 ? QString::number(m_position) : QString();
}

// False is returned only when the register's own block is not found. A register refused for a
// malformed number, or skipped as already stored, returns true after its log line, and a missing
// employee document leaves by LoadStopped.
bool Dsv3Loader::load()
{
    openTable(tables().Dbf, u"dsv3.dbf"_s, u"nom_pl"_s);
    openTable(tables().Dbf1, u"dsv3zl.dbf"_s, u"num_doc"_s);
    const ImportRun& run = importRun();
    const XmlNode packet = PacketDocuments(run.packet.root(), run.type).packetNode();
    // Each step is guarded by the one before, so a missing packet node, inventory or block all end
    // in the same refusal below.
    const XmlNode inventory = packet ? packet.elementAt(0) : XmlNode();
    const XmlNode block = inventory ? lookup(inventory, u"РеестрДСВ") : XmlNode();
    // Without its own data the register would be written blank: it is refused as a
    // calculation without its element is.
    if (!block) {
        run.screen.tell(u"Нарушена структура файла!\rНе обнаружен тэг\rРеестрДСВ\rОбработка прекращена."_s);
        return false;
    }
    // Has to precede readEmployees(), which takes the number of employees from m_register.rows.
    readRegister(block);
    if (!readEmployees()) {
        logLine(QString(), u"Информация. ДСВ-3 пропущена."_s);
        return true;
    }

    const bool found = findRegister();
    if (found && run.option == ImportOption::Skip) {
        logLine(QString(), u"Информация. ДСВ-3 пропущена."_s);
        return true;
    }
    if (found && run.option == ImportOption::Add)
        logAddedAgain();
    // Only a register that was found is replaced. With Add a found one is left as it is and a
    // second is written under a new number.
    write(found && run.option == ImportOption::Replace);
    run.screen.showLoaded(1);
    logLine(QString(), u"Информация. ДСВ-3 загружена."_s);
    return true;
}

void Dsv3Loader::readRegister(const XmlNode& block)
{
    const auto warn = [this](const QString& text) { logLine(QString(), text); };
    readConverted(warn, block, u"ДатаПоручения", m_register.d_pl, packetDate,
                  u"Предупреждение. Пустая или неправильная Дата поручения."_s);
    // Cut to 20 characters here, so findRegister() searches for the same text that write() stores.
    if (const std::optional<QString> number = valueOf(block, u"НомерПоручения"))
        m_register.nom_pl = number->left(20);
    readConverted(warn, block, u"ДатаИсполненияПоручения", m_register.d_isp, packetDate,
                  u"Предупреждение. Пустая или неправильная Дата исполнения реестра."_s);
    // The packet gives only a year, and the register is dated its last day: 2012 becomes
    // 31.12.2012. An absent year leaves the date blank without a warning, while one that makes no
    // date is warned of.
    if (const std::optional<QString> year = valueOf(block, u"Год")) {
        if (const std::optional<QDate> date = packetDate(u"31.12."_s + *year))
            m_register.d_reestr = *date;
        else
            warn(u"Предупреждение. Пустая или неправильная Дата реестра."_s);
    }
    // This count bounds the loop in readEmployees(): with 3, documents 1 to 3 must be present.
    readConverted(warn, block, u"КоличествоСтрок", m_register.rows, wholeNumber,
                  u"Предупреждение. Неправильное Количество строк реестра."_s);
    const QString sumWarning = u"Предупреждение. Пустая или неправильная Сумма ДСВ работников общая."_s;
    readConverted(warn, block, u"СуммаДСВРаботника", m_register.sum1, lenientNumber, sumWarning);
    readConverted(warn, block, u"СуммаДСВРаботодателя", m_register.sum2, lenientNumber, sumWarning);
}

bool Dsv3Loader::readEmployees()
{
    const ImportRun& run = importRun();
    const PacketDocuments documents(run.packet.root(), run.type);
    const auto warn = [this](const QString& text) { logLine(lineNumber(), text); };
    const QString sumWarning = u"Предупреждение. Пустая или неправильная Сумма ДСВ работника."_s;
    bool refused = false;
    // The member itself is the counter, from 1, so that lineNumber() gives the current employee's
    // position to each warning.
    for (m_position = 1; m_position <= m_register.rows; ++m_position) {
        const XmlNode document = documents.document(m_position);
        if (!document) {
            // Thrown before write() is reached, so nothing of an incomplete register is stored.
            throw LoadStopped{QString(), u"Ошибка. Не найден тэг для "_s + QString::number(m_position)
                                             + u" сотрудника реестра ДСВ. Обработка прекращена."_s};
        }
        Employee& employee = m_employees.emplace_back();
        employee.name = readName(lookup(document, u"ФИО"));
        const QString given = textOf(document, u"СтраховойНомер", 14);
        const SourceSnils snils = SourceSnils::of(given);
        // The loop goes on after a malformed number, so one run logs every such employee before
        // the register is refused.
        if (snils.kind == SourceSnils::Kind::Malformed) {
            warn(malformedSnilsLine(given, employee.name));
            refused = true;
        }
        employee.snils = snils.isNumber() ? snils.text : QString();
        readConverted(warn, document, u"СуммаДСВРаботника", employee.sum1, lenientNumber, sumWarning);
        readConverted(warn, document, u"СуммаДСВРаботодателя", employee.sum2, lenientNumber, sumWarning);
    }
    m_position = 0;
    return !refused;
}

bool Dsv3Loader::findRegister()
{
    // Of the registers of that payment order number, the last of its date.
    const QDate date = m_register.d_pl;
    // The key holds the order number only; the date is compared record by record. A register
    // without a date therefore matches only a stored one whose date is blank too.
    return standOnKey(tables().Dbf, {m_register.nom_pl}, KeyMatch::Last,
                      [date](const DbfTable& stored) { return stored.value(u"d_pl").toDate() == date; });
}

// When replacing, the register table must still stand on the record findRegister() found, since
// its num_doc decides which employee rows are removed.
void Dsv3Loader::write(bool replacing)
{
    DbfTable& registers = tables().Dbf;
    DbfTable& employees = tables().Dbf1;
    if (replacing) {
        registers.edit();
        const qint64 numDoc = registers.value(u"num_doc").toLongLong();
        employees.setRangeValues({numDoc}, {numDoc});
        // There is no next() here: the loop relies on remove() bringing up the following row, and
        // the range keeps it to this register's employees.
        for (employees.first(); !employees.eof();)
            employees.remove();
        // The range is lifted before the new employee rows are appended.
        employees.cancelRange();
    } else {
        const qint64 numDoc = nextNumber(u"num_dsv3"_s);
        registers.append();
        registers.setValue(u"num_doc", numDoc);
        registers.setValue(u"check", false);
    }
    // Read back from the open record, so the employees get the kept number of a replaced register
    // or the fresh one of a new register alike.
    const qint64 numDoc = registers.value(u"num_doc").toLongLong();
    writeFields(registers, {{u"d_reestr"_s, m_register.d_reestr},
                            {u"sum1"_s, m_register.sum1},
                            {u"sum2"_s, m_register.sum2},
                            {u"nom_pl"_s, m_register.nom_pl},
                            {u"d_pl"_s, m_register.d_pl},
                            {u"d_isp"_s, m_register.d_isp}});
    // A value too wide for its field is warned with its employee's position.
    m_position = 0;
    for (const Employee& employee : std::as_const(m_employees)) {
        ++m_position;
        employees.append();
        writeFields(employees, {{u"num_doc"_s, numDoc},
                                {u"family"_s, employee.name.family},
                                {u"name"_s, employee.name.name},
                                {u"father"_s, employee.name.father},
                                {u"snils"_s, employee.snils},
                                {u"sum1"_s, employee.sum1},
                                {u"sum2"_s, employee.sum2}});
        employees.post();
    }
    m_position = 0;
    // The register's record stays open while its employees are written and is posted last.
    registers.post();
}

} // namespace vorn

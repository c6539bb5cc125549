/*
 * Loads forms that consist of a header row and service lines. A derived loader reads the person
 * and the lines of a document, then writeNew() or writeOver() prepares the header row and calls
 * the derived writeForm(), which posts it and calls writeLines(). The lines wait in m_lines
 * between reading and writing, and the person's number in m_person. The table holding the lines
 * exists only between openTables() and closeTables().
 */
#include "import/FormLoader.h"

#include "printing/PacketReader.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

bool hasSpecialAttribute(const TPeriodRow& line)
{
    // Territorial conditions, its_ds and the coefficient are left out: summarizeLines() treats
    // them apart, and they do not change tip_stag.
    return !line.us_tr.isEmpty() || !line.kps.isEmpty() || !line.its_osn.isEmpty() || !line.v_let.isEmpty()
           || line.par1 != 0 || line.par2 != 0 || line.vpar1 != 0 || line.vpar2 != 0 || line.vpar3 != 0;
}

// The lines in the order they were read: each main line, then the extra lines read under it.
QList<const TPeriodRow*> readingOrder(const PeriodLists& lines)
{
    QList<const TPeriodRow*> ordered;
    for (const TPeriodRow& line : lines.MainPeriods)
        ordered << &line;
    for (const TPeriodRow& line : lines.ExtraPeriods)
        ordered << &line;
    std::stable_sort(ordered.begin(), ordered.end(), [](const TPeriodRow* a, const TPeriodRow* b) {
        // Main lines were listed first, and the sort is stable, so a main line precedes an extra
        // with the same id and equal dop_stag. Mains 1 and 2 with dop_stag 0 and an extra of 1
        // with dop_stag 1 come out as main 1, extra, main 2.
        return a->num_doc2 != b->num_doc2 ? a->num_doc2 < b->num_doc2 : a->dop_stag < b->dop_stag;
    });
    return ordered;
}

} // namespace

LineSummary summarizeLines(const PeriodLists& lines, int kind, const std::optional<QString>& territory,
                           const std::optional<double>& coefficient)
{
    LineSummary summary;
    summary.tip_szv = kind;
    for (const TPeriodRow* line : readingOrder(lines)) {
        // Only this test sets tip_stag to 1. With kind 2, a line that has nothing but ter_us gives
        // tip_szv 1 and leaves tip_stag at 2.
        if (hasSpecialAttribute(*line))
            summary.tip_szv = summary.tip_stag = 1;
        if (!line->its_ds.isEmpty()) {
            summary.tip_szv = 1;
            // A later line overwrites an earlier one, so the last non-empty code remains; v_let
            // works the same way.
            summary.its_ds = line->its_ds;
        }
        if (!line->ter_us.isEmpty())
            summary.tip_szv = 1;
        if (!line->v_let.isEmpty())
            summary.v_let = line->v_let;
    }
    summary.ter_us = territory.value_or(QString());
    summary.koef = coefficient.value_or(0);
    return summary;
}

FormLoader::FormLoader(const ImportRun& run, QString kind)
    : DocumentLoader(run, kIndividualInformation.toString())
    , m_kind(std::move(kind))
{
}

FormLoader::~FormLoader() = default;

QList<DbfTable*> FormLoader::writtenTables()
{
    return DocumentLoader::writtenTables() + m_formLines->tables();
}

void FormLoader::closeTables()
{
    // Closes the line tables by destroying their owner; writtenTables() must not be called after
    // this until openTables() has run again.
    m_formLines.reset();
    DocumentLoader::closeTables();
}

void FormLoader::readLinesAsTree(ServiceTree::Coefficient coefficient)
{
    // The first callback logs and lets the reading go on; the second abandons the load by
    // throwing, with the current line number.
    PeriodReport report{[this](const QString& text) { warn(text); },
                        [this](const QString& text) { throw LoadStopped{lineNumber(), text}; }};
    m_tree = std::make_unique<ServiceTree>(std::move(report), m_lines, coefficient, ServiceTree::Counts::Exact);
}

void FormLoader::openTables()
{
    m_persons.emplace(personRecords());
    openTable(header(), m_kind + u".dbf"_s, u"num_period"_s);
    m_formLines = std::make_unique<FormLines>(importRun().databasePath, m_kind,
                                              [this](DbfTable& table, const FieldValues& values) {
                                                  writeFields(table, values);
                                              });
}

void FormLoader::readLines(const XmlNode& document)
{
    // Emptied for each document, otherwise the previous person's lines would be written under this
    // form too. readLinesAsTree() must have been called before, since the tree is used unchecked.
    m_lines.MainPeriods.clear();
    m_lines.ExtraPeriods.clear();
    m_tree->read(document, position());
}

LineSummary FormLoader::lineSummary(int kind) const
{
    return summarizeLines(m_lines, kind, m_tree->lastTerritory(), m_tree->lastCoefficient());
}

std::optional<qint64> FormLoader::personOf(const PersonRow& person)
{
    const std::optional<qint64> found = documentPerson(*m_persons, person);
    // Zero stands for no person. writeNew() puts this number into the header, so personOf() has to
    // run first for each document.
    m_person = found.value_or(0);
    return found;
}

std::optional<qint64> FormLoader::documentNumber()
{
    return header().value(u"num_doc").toLongLong();
}

void FormLoader::readNameAndSnils(const XmlNode& document, PersonRow& person)
{
    person.name = readName(lookup(document, u"ФИО"));
    person.snils = readSnils(document, person.name);
}

void FormLoader::writeNew()
{
    const qint64 numDoc = nextNumber(u"num_"_s + m_kind);
    header().append();
    header().setValue(u"num_doc", numDoc);
    header().setValue(u"num", m_person);
    header().setValue(u"check", false);
    writeForm(false);
}

void FormLoader::writeOver()
{
    // Edits the row the header cursor stands on; num_doc and num are not touched here, so the form
    // keeps its number and person.
    header().edit();
    writeForm(true);
}

void FormLoader::writeLines(bool replacing)
{
    // The number is read from the current header row, so the cursor must still stand on the form
    // just posted.
    m_formLines->write({header().value(u"num_doc").toLongLong(), std::nullopt}, withBlankDates(m_lines), replacing);
}

} // namespace vorn

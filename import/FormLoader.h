#pragma once

#include "import/FormLines.h"
#include "import/PacketLoader.h"
#include "printing/ServiceTree.h"

#include <memory>
#include <optional>

namespace vorn {

// What a form's service lines give its header, line by line in reading order: the kinds of
// form and of service (1 as soon as a line has a special attribute), the last territorial
// conditions read, the coefficient, and the last decree and long-service codes.
struct LineSummary {
    int tip_szv = 0;
    int tip_stag = 2;
    QString ter_us;
    QString its_ds;
    QString v_let;
    double koef = 0;
};
// `territory` and `coefficient` are the last `ОснованиеТУ` and `Коэффициент` the document gave.
LineSummary summarizeLines(const PeriodLists& lines, int kind, const std::optional<QString>& territory,
                           const std::optional<double>& coefficient);

// The frame of the loaders of forms with service lines (SZV-4, SZV-3, SZV-1, SZV-6, SPV-1): each
// document is read whole with its lines, its person found by the insurance number (by the name
// key where the document or the stored person has none) or created, and the form written as a header row with its lines under the form's number.
class FormLoader : public DocumentLoader {
protected:
    // `kind` names the tables ("szv4" for szv4.dbf, szv4s.dbf and szv4l.dbf) and the counter
    // ("num_szv4").
    FormLoader(const ImportRun& run, QString kind);
    ~FormLoader() override;

    void openTables() override;
    void closeTables() override;
    QList<DbfTable*> writtenTables() override;

    // The 1996–2009 forms read their lines as one service tree (`ВсеПериодыРаботы`).
    void readLinesAsTree(ServiceTree::Coefficient coefficient);
    // The service lines of the document, read after its header.
    void readLines(const XmlNode& document);
    PeriodLists& lines() { return m_lines; }
    // The summary of the lines read by the tree.
    LineSummary lineSummary(int kind) const;

    // The person of the document, created when missing with the questionnaire fields given;
    // the form is written for it. None for a document refused for its person.
    std::optional<qint64> personOf(const PersonRow& person);
    // The name and insurance number below the document (its `ФИО` and `СтраховойНомер`).
    void readNameAndSnils(const XmlNode& document, PersonRow& person);

    DbfTable& header() { return tables().Dbf; }
    // The form's header and lines, into a new header row or over the one found; the header
    // row is posted, then the lines are written under its number.
    virtual void writeForm(bool replacing) = 0;
    // After the header has been posted: the lines under its number.
    void writeLines(bool replacing);

private:
    void writeNew() final;
    void writeOver() final;
    std::optional<qint64> documentNumber() final;

    QString m_kind;
    qint64 m_person = 0;
    PeriodLists m_lines;
    std::unique_ptr<ServiceTree> m_tree;
    std::optional<PersonRecords> m_persons;
    std::unique_ptr<FormLines> m_formLines;
};

} // namespace vorn

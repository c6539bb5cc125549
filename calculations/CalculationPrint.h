#pragma once

#include "calculations/DerivedLinesView.h"
#include "calculations/EmployerBoxes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class CellSheet;
class Dataset;
class Report;
class SqlQuery;

// The cells of a sheet in lower case, those `wanted` takes when it is given: the paper takes
// them from the editor's sheet, the entered ones as the editor reads them back and the derived
// ones as it works them out, rather than from the stored row.
QStringList sheetCells(const CellSheet& sheet, const std::function<bool(const QString& cell)>& wanted = {});
// The cells' values on the sheet: whole numbers, or fractions for a cell with decimals.
QHash<QString, QVariant> cellValues(CellSheet& sheet, const QStringList& cells);

// One calculation printed on the fund's paper form: the form's template and the datasets it
// reads under the template's names ("frxDBDataset2" the calculation, then the form's rows),
// the lines of the editor's sheet among their fields, so that the paper equals the screen.
// The list windows select the calculation by its number; the export windows hand
// over the rows they hold. The boxes of the employer and the date are the caller's, through
// addEmployerBoxes() with form(), since the date differs between the two.
//
//   Rsv2Print print(programContext().databasePath());
//   print.bind(report, numDoc);                  // or print.bind(report, {&calculation, &members, &periods})
//   const int pages = print.preparePages(report, reportFolder);  // what the packets write
//   printReport(report, print.templateName(), window,
//               [&](Report& r) { addEmployerBoxes(r, print.form(), databaseIni, date); });
class CalculationPrint {
public:
    virtual ~CalculationPrint();
    CalculationPrint(const CalculationPrint&) = delete;
    CalculationPrint& operator=(const CalculationPrint&) = delete;

    CalculationForm form() const { return m_form; }
    const QString& templateName() const { return m_templateName; }
    // The template's names of the datasets, the calculation first.
    QStringList datasetNames() const;

    // Selects calculation numDoc from the tables of the base folder and binds its rows. Throws
    // DatasetError when a table cannot be read.
    void bind(Report& report, qint64 numDoc);
    // Binds rows selected elsewhere, one dataset each in the order of datasetNames(); they
    // stay the caller's and must outlive the report's use of them.
    void bind(Report& report, const QList<Dataset*>& rows);

    // The pages of the paper form for the bound rows: the template of the folder prepared
    // without its boxes filled, as the packets count them; a template that is missing or
    // unreadable leaves the report empty and gives 0.
    int preparePages(Report& report, const QString& reportFolder) const;

protected:
    // A dataset of the template and the lines it takes from the editor's sheet.
    struct PrintedDataset {
        QString name;                    // "frxDBDataset2"
        QStringList derivedNames;        // lower case, worked out by `derive`; none: the rows go as they are
        DerivedLinesView::Derive derive;
    };

    CalculationPrint(CalculationForm form, QString templateName, const QString& baseFolder,
                     const QList<PrintedDataset>& datasets);

    // A dataset with every cell of the editor's sheet Sheet that `wanted` takes among its
    // fields, the row read into the sheet by Sheet::loadCalculation() as the editor reads it.
    template <class Sheet>
    static PrintedDataset sheetDataset(QString name, const std::function<bool(const QString& cell)>& wanted = {})
    {
        QStringList cells = sheetCells(Sheet(), wanted);
        return {std::move(name), cells, [cells](const Dataset& row) {
                    Sheet sheet;
                    sheet.loadCalculation(row);
                    return cellValues(sheet, cells);
                }};
    }

    // Runs the form's statements for calculation numDoc: query(i) feeds dataset i.
    virtual void select(qint64 numDoc) = 0;
    SqlQuery& query(qsizetype i) const { return *m_queries.at(std::size_t(i)); }
    void openQueries() const;

private:
    struct Binding {
        QString name;
        std::unique_ptr<DerivedLinesView> view; // none without derived lines
    };

    CalculationForm m_form;
    QString m_templateName;
    std::vector<std::unique_ptr<SqlQuery>> m_queries;
    std::vector<Binding> m_bindings;
};

} // namespace vorn

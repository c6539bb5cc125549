/*
 * Shows the statistics of the SZV-6 forms of a period on a sheet of numbered figures and prints
 * them. The table kSheet drives the layout, and the figure number ties a row to its edit, to the
 * value in Szv6Statistics and to a memo of the print. Selecting data fills the edits, every change
 * of an edit's text checks the totals again, and printing takes the texts from the sheet.
 */
#include "forms2010/Stat_szv6.h"

#include "forms2010/FormSelectionFields.h"
#include "forms2010/Szv6Statistics.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Panels.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Printing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

namespace {

// A row of the sheet: its number and label, and the figure it shows (0 for a section row).
struct SheetRow
{
    const char16_t* number;
    const char16_t* label;
    // Counted from 1, so the edit of figure n lies at position n - 1 of figures.
    int figure;
};

// The order here is the order on screen. The figures 1 to 21 each appear once, which must stay so:
// filling and printing go through the figures by number and expect an edit for each.
const SheetRow kSheet[] = {
    {u"I", u"Исходные формы документов:", 0},
    {u"1.1", u"Количество форм документов в целом по страхователю, всего", 1},
    {u"1.2", u"в том числе СЗВ-6-1", 2},
    {u"1.3", u"в том числе СЗВ-6-2", 3},
    {u"1.4", u"Количество застрахованных лиц в целом по страхователю, всего", 4},
    {u"1.5", u"     в том числе НР", 5},
    {u"1.6", u"     в том числе СХ", 6},
    {u"1.7", u"     в том числе ОЗОИ", 7},
    {u"1.8", u"     в том числе ЕСХН", 8},
    {u"1.9", u"     в том числе УСЕН", 9},
    {u"1.10", u"     в том числе ФЛ", 10},
    {u"1.11", u"Количество застрахованных лиц 1967 года рождения и моложе", 11},
    {u"1.12", u"Сумма начисленных страховых взносов в целом по страхователю", 12},
    {u"1.13", u"Сумма уплаченных страховых взносов в целом по страхователю", 13},
    {u"II", u"Корректирующие формы документов:", 0},
    {u"2.1", u"Количество форм документов в целом по страхователю, всего", 14},
    {u"2.2", u"     в том числе СЗВ-6-1", 15},
    {u"2.3", u"     в том числе СЗВ-6-2", 16},
    {u"2.4", u"Количество застрахованных лиц по корректирующим формам СЗВ-6-2", 17},
    {u"III", u"Отменяющие формы документов:", 0},
    {u"3.1", u"Количество форм документов в целом по страхователю, всего", 18},
    {u"3.2", u"     в том числе СЗВ-6-1", 19},
    {u"3.3", u"     в том числе СЗВ-6-2", 20},
    {u"3.4", u"Количество застрахованных лиц по отменяющим формам СЗВ-6-2", 21},
};

// The period is chosen from a list here, and RzBitBtn4Click prints the text of that list.
FormSelectionFields::Rows selectionRows()
{
    FormSelectionFields::Rows rows;
    rows.yearList = u"Combo_ras_per"_s;
    rows.periodList = u"Period"_s;
    return rows;
}

// The two money figures are shown with two decimals, the others as whole numbers.
bool isSum(int figure)
{
    return figure == Szv6Statistics::accruedSum || figure == Szv6Statistics::paidSum;
}

// The memo of the print that takes figure n: memo58 … memo70, memo72 … memo75, memo77 … memo80.
QString memoOf(int figure)
{
    // The offset grows by one after figures 13 and 17, as the memo numbers skip 71 and 76: figure
    // 13 gives 57 + 13 = 70, figure 14 gives 58 + 14 = 72 and figure 18 gives 59 + 18 = 77.
    const int memo = figure <= 13 ? 57 + figure : figure <= 17 ? 58 + figure : 59 + figure;
    return u"memo"_s + QString::number(memo);
}

} // namespace

TfStat_szv6::TfStat_szv6(QWidget* parent)
    : MaintenanceWindow(parent, u"fStat_szv6"_s, u"СТАТИСТИЧЕСКИЕ ДАННЫЕ\nпо введенным формам СЗВ-6-1 и СЗВ-6-2"_s)
    , fields(new FormSelectionFields(selectionRows(), this))
    , sheet(new QScrollArea(this))
    , RzPanel2(new BusyPanel(u"RzPanel2"_s, this))
{
    sheet->setObjectName(u"RzScrollBox1"_s);
    // Building the sheet also fills figures, so it has to happen before formShow calls markTotals.
    sheet->setWidget(buildSheet());
    sheet->setWidgetResizable(true);
    content()->addWidget(fields);
    content()->addWidget(sheet, 1);
    addButton(u"RzBitBtn2"_s, u"Выбрать данные"_s, [this] { RzBitBtn2Click(); });
    addButton(u"RzBitBtn4"_s, u"Печать данных"_s, [this] { RzBitBtn4Click(); });
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

QWidget* TfStat_szv6::buildSheet()
{
    // Created without a parent; the scroll area takes ownership in setWidget.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setSpacing(1);
    // A row's number must not run into its name.
    grid->setHorizontalSpacing(8);
    const auto header = [&](const QString& text, int column) {
        auto* label = new QLabel(text, page);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, column);
    };
    header(u"№\nп/п"_s, 0);
    header(u"Наименование показателя"_s, 1);
    header(u"Значение"_s, 2);
    int line = 1;
    for (const SheetRow& row : kSheet) {
        grid->addWidget(new QLabel(QString::fromUtf16(row.number), page), line, 0);
        grid->addWidget(new QLabel(QString::fromUtf16(row.label), page), line, 1);
        // A section row gets no edit but still takes up a line of the grid.
        if (row.figure > 0) {
            auto* edit = new NumberEdit(u"RzNumericEdit%1"_s.arg(row.figure), page);
            edit->setDecimals(isSum(row.figure) ? 2 : 0);
            edit->setValue(0);
            // Room for a large employer's sums, so that no digit scrolls out of sight.
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(u"999 999 999.99"_s) + 24);
            figures.at(std::size_t(row.figure - 1)) = edit;
            grid->addWidget(edit, line, 2);
            // Connected after the starting value is set, because markTotals reaches for the edits
            // of other rows, which may not exist yet.
            connect(edit, &NumberEdit::textChanged, this, &TfStat_szv6::markTotals);
        }
        ++line;
    }
    grid->setColumnStretch(1, 1);
    return page;
}

void TfStat_szv6::formShow()
{
    fields->fill();
    sheet->verticalScrollBar()->setValue(0);
    // Gives the totals their colour at each showing, even if no edit has changed.
    markTotals();
}

void TfStat_szv6::idleChanged(bool idle)
{
    // The year and period are locked while the data is read, and the busy panel is shown for just
    // that time.
    fields->setEnabled(idle);
    if (idle)
        RzPanel2->finish();
    else
        RzPanel2->start();
}

void TfStat_szv6::RzBitBtn1Click()
{
    leave();
}

void TfStat_szv6::RzBitBtn2Click()
{
    if (!fields->check())
        return;
    const FormSelection selection = fields->selection();
    run(
        [&] {
            const Szv6Statistics statistics =
                Szv6Statistics::read(programContext().databasePath(), selection.year.toInt(), selection.period);
            // Each changed text calls markTotals, so a total may turn red while its parts still
            // hold older values; the last change settles the colours.
            for (int n = 1; n <= Szv6Statistics::figureCount; ++n)
                figures.at(std::size_t(n - 1))->setValue(statistics.figure(n));
            return true;
        },
        u"Статистические данные выбраны."_s);
}

void TfStat_szv6::markTotals()
{
    // Reads the edits, not the statistics, so a value changed on the sheet is judged too. Rounding
    // gives addsUp integers to compare, free of floating-point remainders.
    const auto whole = [this](int n) { return qRound64(figures.at(std::size_t(n - 1))->value()); };
    for (const SheetTotal& total : sheetTotals()) {
        NumberEdit* edit = figures.at(std::size_t(total.total - 1));
        QPalette palette = edit->palette();
        // Black is set explicitly, since a total that was red must turn back once it adds up.
        palette.setColor(QPalette::Text, total.addsUp(whole) ? QColor(Qt::black) : QColor(Qt::red));
        edit->setPalette(palette);
    }
}

void TfStat_szv6::RzBitBtn4Click()
{
    const FormSelection selection = fields->selection();
    printReport(m_report, u"Stat_szv6.fr3"_s, this, [&](Report& report) {
        // The zeros are printed when the INI has no reg_num under [Rekviz].
        report.addMemoLine(u"memo3"_s, programContext().databaseIni().readString(u"Rekviz"_s, u"reg_num"_s,
                                                                                 u"000-000-000000"_s));
        report.addMemoLine(u"memo5"_s, fields->periodList->currentText() + u" квартал "_s + selection.year + u" год"_s);
        // The texts are taken over as displayed, so the print keeps the sheet's number format and
        // reads no forms again.
        for (int n = 1; n <= Szv6Statistics::figureCount; ++n)
            report.addMemoLine(memoOf(n), figures.at(std::size_t(n - 1))->text());
    });
}

#pragma once

#include "platform/dbf/DbfTable.h"
#include "platform/ui/Components.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Edits.h"
#include "refbooks/BookWindow.h"
#include "tests/support/shell/TestBase.h"

#include <QComboBox>
#include <QStringList>

namespace vorn::testing {

// A form editor that opens the books of periods and payer categories as pickers: the year
// "Combo_ras_per", the quarter "Spin_Kvartal", the coded period list "period" and the
// category combos "Combo_kat_pl" and "Combo_doptarif". Every change handler that a book may
// run is recorded with the text of its component at that moment, and so is every change
// signal of the components (writing a pick must raise none).
class EditorHost : public WorkingWindow {
public:
    struct Run {
        QString handler;
        QObject* sender;
        QString text;
    };

    explicit EditorHost(QWidget* parent)
        : WorkingWindow(parent)
        , Combo_ras_per(combo(QStringLiteral("Combo_ras_per")))
        , Spin_Kvartal(new NumberEdit(QStringLiteral("Spin_Kvartal"), this))
        , period(new CodeComboBox(QStringLiteral("period"), this))
        , Combo_kat_pl(combo(QStringLiteral("Combo_kat_pl")))
        , Combo_doptarif(combo(QStringLiteral("Combo_doptarif")))
    {
        Spin_Kvartal->setGeometry(10, 10, 60, 22); // the room an editor gives it
        period->setGeometry(80, 10, 200, 22);
        connect(Spin_Kvartal, &NumberEdit::textChanged, this, [this] { signalled << Spin_Kvartal->objectName(); });
        connect(period, &QComboBox::currentIndexChanged, this, [this] { signalled << period->objectName(); });
        for (QWidget* target : {static_cast<QWidget*>(Combo_ras_per), static_cast<QWidget*>(Spin_Kvartal),
                                static_cast<QWidget*>(period), static_cast<QWidget*>(Combo_kat_pl),
                                static_cast<QWidget*>(Combo_doptarif)}) {
            const QString name = target->objectName();
            registerHandler(name + QStringLiteral("Change"), [this, name, target](QObject* sender) {
                runs.append({name + QStringLiteral("Change"), sender, componentText(target)});
            });
        }
    }

    // The items of the period list as "text=code".
    QStringList periods() const
    {
        QStringList items;
        for (int i = 0; i < period->count(); ++i)
            items << period->itemText(i) + u'=' + period->itemData(i).toString();
        return items;
    }

    QComboBox* const Combo_ras_per;
    NumberEdit* const Spin_Kvartal;
    CodeComboBox* const period;
    QComboBox* const Combo_kat_pl;
    QComboBox* const Combo_doptarif;
    QList<Run> runs;
    QStringList signalled;

private:
    QComboBox* combo(const QString& name)
    {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setEditable(true);
        connect(box, &QComboBox::editTextChanged, this, [this, name] { signalled << name; });
        return box;
    }
};

// Window tests of reference books over a fresh base: what the tables hold and what the
// windows show.
class BookFixture : public BaseFixture {
protected:
    void empty(const QString& table)
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        t.zap();
    }

    // The rows of a table in physical order, each as its fields' texts joined by "|".
    QStringList stored(const QString& table, const QStringList& fields)
    {
        DbfTable t;
        t.open(base.databasePath(), table);
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString& field : fields) {
                const QVariant value = t.value(field);
                if (value.typeId() == QMetaType::QDate)
                    values << value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
                else if (value.typeId() == QMetaType::Double)
                    values << QString::number(value.toDouble(), 'g', 15);
                else
                    values << value.toString();
            }
            rows << values.join(u'|');
        }
        return rows;
    }

    static QStringList column(const DataGrid& grid, int column)
    {
        QStringList cells;
        for (const QStringList& row : UiHarness::gridRows(grid))
            cells << row.value(column);
        return cells;
    }

    static QStringList titles(const DataGrid& grid)
    {
        QStringList texts;
        for (int i = 0; i < grid.datasetModel()->columnCount(); ++i)
            texts << grid.datasetModel()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return texts;
    }

    // Puts the grid on the row that shows the text in the column, as a click on it does.
    static void chooseRow(DataGrid& grid, int column, const QString& text)
    {
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.cellText(row, column) == text) {
                grid.setCurrentIndex(grid.datasetModel()->index(row, column));
                return;
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString();
    }

    static bool has(const QWidget* window, const QString& name) { return findComponent(window, name) != nullptr; }
    static bool enabled(const QWidget* window, const QString& name) { return UiHarness::control(window, name)->isEnabled(); }
    static bool panelShown(const QWidget* book, const QString& panel = QStringLiteral("RzPanel2"))
    {
        return UiHarness::control(book, panel)->isVisible();
    }

    // Types into an input of the open panel.
    static void enter(const QWidget* book, const QString& input, const QString& text)
    {
        UiHarness::setText(book, input, text);
    }
};

} // namespace vorn::testing

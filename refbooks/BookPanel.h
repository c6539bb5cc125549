#pragma once

#include "platform/ui/FieldBinding.h"

#include <QFrame>
#include <QList>
#include <optional>
#include <utility>

namespace vorn {

class Button;
class Dataset;

// An input of a book's edit panel, bound to a field of the row.
struct BookInput {
    enum class Kind {
        Text,   // a text edit
        Date,   // a date edit; untouched it stores an empty date
        Choice, // a list of shown texts with their stored values, no typing
        Number, // a number edit with arrows
        Check,  // a check box captioned with the caption
    };
    Kind kind = Kind::Text;
    QString control;           // object name
    QString caption;
    QString field;
    int maxLength = 0;         // text: characters it takes; 0: no limit of its own
    bool upperCase = false;    // text: typed letters become capitals
    QString allowed = {};      // text: the only characters typing passes; empty: any
    QList<std::pair<QString, QString>> choices = {}; // choice: shown text and stored value
    QString emptyMessage = {}; // saving with the input left empty is refused with it; empty: it may stay empty
    int decimals = 0;          // number: decimals it takes
    double minimum = 0;        // number: the range of what it stores
    double maximum = 0;
    bool stepOnly = false;     // number: changed by its arrows only, never typed
    bool readOnly = false;     // number: shows what it is given, the user changes nothing
    bool keptOnAdding = false; // text or number: a new row's panel shows what it last showed
    QString section = {};      // a heading above the input
    QString line = {};         // the label of a line of inputs, each after its own caption
    bool joinsLine = false;    // the input follows the previous one on its line, after its caption
};

// The edit panel of a book, over its list: a heading, the captioned inputs in their order and
// "Сохранить" and "Отмена". The inputs are not bound to the row: the panel is emptied for a
// new row or filled from the current one, and writes the row only when told.
class BookPanel : public QFrame {
    Q_OBJECT

public:
    // The object names of the panel, its heading and its two buttons.
    struct Names {
        QString panel;
        QString heading;
        QString save;
        QString cancel;
    };

    BookPanel(const Names& names, const QString& heading, const QList<BookInput>& inputs, QWidget* parent);

    Button* saveButton() const { return m_save; }
    Button* cancelButton() const { return m_cancel; }
    // The input of the field, null when the panel has none.
    QWidget* input(const QString& field) const;
    QWidget* firstInput() const { return m_inputs.constFirst(); }

    // For a new row: texts, dates and choices empty, boxes clear, numbers 0, except what is
    // kept on adding.
    void empty();
    void load(const Dataset& row);
    // Writes every input's field into the row, which the caller has put into editing; a
    // number typed beyond its range is taken as the nearest end of it.
    void store(Dataset& row);
    // An edit never takes more than its field of the table holds, so that nothing typed is
    // cut off unseen.
    void limitTo(const Dataset& table);

    struct Refusal {
        QWidget* input;
        QString message;
    };
    // The first input, in order, that may not be saved as it is: left empty although it is
    // required, or a date typed that is no date.
    std::optional<Refusal> refusal() const;

private:
    QWidget* build(const BookInput& input);

    QList<BookInput> m_described;
    QList<QWidget*> m_inputs; // of m_described, in order
    FieldBinding m_fields{this};
    Button* m_save = nullptr;
    Button* m_cancel = nullptr;
};

} // namespace vorn

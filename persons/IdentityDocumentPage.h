#pragma once

#include "platform/ui/FieldBinding.h"

#include <QObject>
#include <QStringList>
#include <optional>

class QComboBox;

namespace vorn {

class Dataset;
class DateEdit;
class LineEdit;
class WorkingWindow;

// The page "Документы" of the questionnaire and application editors: a person's identity
// document, its kind chosen among the kod_pfr of udl.dbf (in the list or the book TfUdl,
// "Выбор из справочника"), the kind rule that names the document and locks its name and
// first series part, and the checks of the series and number a kind asks for. The fields
// load from and store into any row with tip_dok, naimen_dok, ser1, ser2, nomer, d_vid and
// kem_vid.
class IdentityDocumentPage : public QObject {
    Q_OBJECT

public:
    // Builds the controls on the page; the editor runs the kind rule by the name
    // "Combo_udlChange" after a pick from the book.
    IdentityDocumentPage(WorkingWindow& editor, QWidget* page);

    QComboBox* Combo_udl = nullptr;
    LineEdit* Edit6 = nullptr; // name of the document
    LineEdit* Edit7 = nullptr; // series, first and second part
    LineEdit* Edit8 = nullptr;
    LineEdit* Nomer = nullptr;
    DateEdit* DBDateTimeEditEh2 = nullptr; // issue date
    LineEdit* Edit10 = nullptr;            // issued by

    // The kinds and their names from udl.dbf; nothing chosen.
    void loadKinds();
    // Empties the fields, or fills them from the row ("0" in Nomer for an empty number);
    // then the locks of the kind shown, its name left as loaded.
    void clear();
    void load(const Dataset& row);
    // The fields into the row put into editing; an empty number is stored as "0".
    void store(Dataset& row) const;

    // The kind rule: the name of the chosen kind into Edit6 (empty for none), then the locks.
    void Combo_udlChange();
    // Edit7 emptied and locked for the kinds whose series has only its second part, Edit6
    // locked for the fund's kinds.
    void applyKindLocks();

    struct Refusal {
        QString message;
        QWidget* control = nullptr;
    };
    // The first check of the document that fails: the kind (when required; otherwise no kind
    // asks nothing), the issue date, then the series parts and the number the kind needs.
    std::optional<Refusal> refusal(bool kindRequired) const;

private:
    FieldBinding m_fields;
    QStringList m_names; // of udl.dbf, beside the kinds of Combo_udl
};

} // namespace vorn

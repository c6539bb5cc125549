#pragma once

#include "refbooks/KladrQueries.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vorn {

class BusyPanel;
class Button;
class DataGrid;
class Dataset;
class LineEdit;
class SqlQuery;

// Address entry through the address classifier, for the windows that hold addresses (the
// questionnaire editor with its registration and actual address, the employer details).
//
// An AddressBlock is the fields of one address: postal index, country, the five level fields
// (region, district, city, locality, street) with a pick button each (F2 in the field does
// the same), house, building, flat and the abbreviation switch. Its components are named with
// the block's prefix ("Reg_region", "Fakt_dom", ...). It keeps the code of the entry last
// picked at each level, which narrows the lists of the levels below; the codes live only in
// the window: never loaded, never saved, emptied when a level field is left empty.
//
// An AddressPicker is the one selection panel of a host window ("RzPanel4"), shared by all of
// its blocks: a pick button opens the level's list under what is picked above it, and
// "Выбрать" (Enter, a double click) writes the entry's name, postal index and code into the
// block. While it is open the host's page control and buttons given to lockWhileOpen() are
// disabled, so that the host is neither left nor saved with a list open.
//
// A host embeds them like this:
//
//   picker = new AddressPicker(this, {AddressPicker::RegionOrder::Stored, BusyPanel::defaultText, false});
//   picker->lockWhileOpen({RzPageControl1, RzBitBtn1, RzBitBtn2});
//   reg = new AddressBlock(u"Reg_"_s, {.levelLength = 50, .digitsOnlyIndex = true, .countryList = true,
//                                       .countryName = u"Country"_s, .abbreviationSwitch = u"Save_abbr1"_s,
//                                       .streets = kladr::StreetFilter::ExactParent}, registrationPage);
//   picker->attach(*reg, 1);            // Sel_mode 1 to 5 are this block's levels
//   ...
//   void formShow() { picker->openRegions(); reg->setTexts(textsFromTheRecord); }
//   void write(...) { const AddressTexts t = reg->texts(); ... }
//
// Failures to read the address tables are told in TfWarning; the host stays usable.

// The texts of a block, as a host loads and saves them.
struct AddressTexts {
    QString index;
    QString country;
    QString region;
    QString district;
    QString city;
    QString locality;
    QString street;
    QString house;
    QString building;
    QString flat;
    friend bool operator==(const AddressTexts&, const AddressTexts&) = default;
};

// The texts as they are saved with the abbreviation switch ticked: a house, building or flat
// that is not empty and does not already begin (blanks around it aside) with "Д.", "КОРП." or
// "КВ." gets that prefix before its text as typed, so saving again never doubles it.
AddressTexts withAbbreviations(AddressTexts texts);

// The ten parts of an address in a row, in the fields named with the prefix ("r_index",
// "f_flat", ...), as stored.
AddressTexts addressOf(const Dataset& row, const QString& prefix);
void storeAddress(Dataset& row, const QString& prefix, const AddressTexts& texts);

class AddressBlock : public QWidget {
    Q_OBJECT

public:
    struct Options {
        int levelLength = 0;            // characters a level field takes; 0: no limit
        bool digitsOnlyIndex = false;   // the index field takes only digits
        bool countryList = false;       // the country is a list (filled by the host), not an edit
        QString countryName = QStringLiteral("country"); // component name after the prefix
        QString abbreviationSwitch;     // the switch's component name; empty: no switch
        kladr::StreetFilter streets = kladr::StreetFilter::Prefix;
        int rowStep = 30;               // from one row of fields to the next
    };

    AddressBlock(const QString& prefix, const Options& options, QWidget* parent);

    const QString& prefix() const { return m_prefix; }
    kladr::StreetFilter streetFilter() const { return m_options.streets; }

    QLineEdit* indexField() const { return m_index; }
    QLineEdit* levelField(kladr::AddressLevel level) const;
    QWidget* countryField() const { return m_country; }     // LineEdit or an editable QComboBox
    QCheckBox* abbreviationSwitch() const { return m_switch; } // null without one

    // Code_region ... Code_street of the block.
    kladr::AddressCodes codes;

    AddressTexts texts() const;
    // The texts to save: withAbbreviations when the abbreviation switch is ticked.
    AddressTexts storedTexts() const;
    void setTexts(const AddressTexts& texts);
    // Takes the host's buttons of the country into the block, after the country field.
    void placeBesideCountry(const QList<QWidget*>& buttons);

    // Takes the other block's texts and codes; the abbreviation switch stays.
    void copyFrom(const AddressBlock& other);
    // Empties every field and code; the abbreviation switch stays.
    void clear();
    // "Копировать из ..." (the source's texts and codes) and "Очистить адрес" on the page,
    // under the block.
    void placeCopyAndClear(QWidget* page, const QString& copyName, const QString& copyCaption,
                           const QString& clearName, const AddressBlock& source);

signals:
    // A level's pick button or F2 in its field.
    void pickRequested(kladr::AddressLevel level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString countryText() const;
    void setCountryText(const QString& text);
    int levelOf(const QObject* field) const;

    QString m_prefix;
    Options m_options;
    QLineEdit* m_index = nullptr;
    QWidget* m_country = nullptr;
    QList<QLineEdit*> m_levels; // region to street
    QLineEdit* m_house = nullptr;
    QLineEdit* m_building = nullptr;
    QLineEdit* m_flat = nullptr;
    QCheckBox* m_switch = nullptr;
};

class AddressPicker : public QFrame {
    Q_OBJECT

public:
    enum class RegionOrder { Stored, ByName };
    struct Options {
        RegionOrder regionOrder = RegionOrder::ByName;
        QString waitText;       // of the wait panel "RzPanel2"
        bool showCode = false;  // the list shows name, code and index; else name and index
        bool emptyIndexReplaces = false; // a pick empties the index when its entry has none
    };

    // A hidden overlay over host; its wait panel lies on host too.
    AddressPicker(QWidget* host, const Options& options);

    void lockWhileOpen(const QList<QWidget*>& controls);
    // The block's levels are Sel_mode firstMode (region) to firstMode + 4 (street).
    void attach(AddressBlock& block, int firstMode);
    // Queries the region list; the host calls it when it is shown.
    void openRegions();

    // Opens the list of a block's level, as its pick button does.
    void open(AddressBlock& block, kladr::AddressLevel level);
    void RzBitBtn5Click(); // "Выбрать"
    void RzBitBtn6Click(); // "Отмена"
    void Edit_selChange();

    int Sel_mode = 0; // the block and level the open list serves; 0 before the first
    QLabel* Label_Sel = nullptr;
    LineEdit* Edit_sel = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    Button* RzBitBtn5 = nullptr;
    Button* RzBitBtn6 = nullptr;
    BusyPanel* RzPanel2 = nullptr;
    SqlQuery* AdsQ_region = nullptr;
    SqlQuery* AdsQ = nullptr;

private:
    struct Attached {
        QPointer<AddressBlock> block;
        int firstMode = 0;
    };
    SqlQuery* listOf(kladr::AddressLevel level) const;
    void setLocked(bool locked);
    void showOver();
    const Attached* attachedOf(int mode) const;
    kladr::AddressLevel levelOf(int mode) const;

    Options m_options;
    QList<QPointer<QWidget>> m_locked;
    QList<Attached> m_blocks;
};

} // namespace vorn

#pragma once

#include "foundation/tables/Counter.h"
#include "import/EmployerDetailsUpdate.h"
#include "import/PersonClaim.h"
#include "platform/dbf/DbfTable.h"
#include "platform/xml/XmlDocument.h"
#include "printing/PrintAddress.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

namespace vorn {

class ImportLog;
class IniFile;

// What to do with a document that is already in the base.
enum class ImportOption { Add, Replace, Skip };
// The item of an option list: three items for the documents, two (replace, skip) for the
// calculations.
ImportOption documentOption(int item);
ImportOption calculationOption(int item);

// What the import window shows of a run besides its log.
class ImportScreen {
public:
    virtual ~ImportScreen() = default;
    virtual void showLoaded(int count) = 0; // "Загруженных:"
    virtual void showLog() = 0;             // the log page made current
    virtual void tell(const QString& text) = 0; // TfWarning, waited for
};

// What a loader takes of the window: the loaded packet, its type and announced count as the
// labels show them, the option of the type, the base and where to report.
struct ImportRun {
    const XmlDocument& packet;
    QString type;
    QString total;
    ImportOption option = ImportOption::Add;
    QString databasePath;
    ImportLog& log;
    ImportScreen& screen;
    // The database INI whose employer details a calculation's loader replaces with those of the
    // calculation; null when the user did not ask for it.
    IniFile* employerDetails = nullptr;
    // Whose they are: another employer's replace the former employer's whole.
    DetailsOwner detailsOwner = DetailsOwner::BaseEmployer;
};

// The table handles of a run, named as the window names them. A loader opens those it uses;
// the run closes them all on every way out.
struct ImportTables {
    DbfTable Dbf_spis;
    DbfTable Dbf_anket;
    DbfTable Dbf;
    DbfTable Dbf1;
    DbfTable Dbf2;
    DbfTable Dbf3;
    DbfTable Dbf4;

    QList<DbfTable*> all();
    void closeAll();
};

// Ends a run at once with its log line; what was posted before stays.
struct LoadStopped {
    QString number;
    QString text;
};

// The dates as the loaders read them: the ADV and DSV-1 loaders allow a time after the date,
// the individual-information loaders take the date alone.
enum class DateText { WithTime, DateOnly };
std::optional<QDate> importDate(const QString& text, DateText kind);
// The zero date 30.12.1899, read or not, is written as an empty date: it is no date a packet
// gives.
QDate withoutZeroDate(const QDate& date);
// An amount: every comma a point, blanks before it skipped, an optional sign and exponent.
std::optional<double> lenientNumber(const QString& text);
// An address block of a packet document, with the house rule of the imports: no point after
// an abbreviation that already ends in one or is blank.
PrintAddress readImportAddress(const XmlNode& block);
// A text of a packet element for a table field, cut to the field's width.
struct TextField {
    QStringView element;
    QStringView field;
    int width;
};
// The birthplace of the person documents: its kind, town, district, region and country.
inline constexpr TextField kBirthplace[] = {{u"ТипМестаРождения", u"tip_rogd", 15},
                                            {u"ГородРождения", u"punkt", 40},
                                            {u"РайонРождения", u"rayon", 40},
                                            {u"РегионРождения", u"region", 40},
                                            {u"СтранаРождения", u"country", 40}};
inline constexpr TextField kCitizenship{u"Гражданство", u"grajdan", 40};
// The words that end the line of a missing document of persons.
inline constexpr QStringView kPersonDocuments = u" анкетных данных. Обработка прекращена.";
// The texts below the element, each empty when missing.
FieldValues readTexts(const XmlNode& from, std::initializer_list<TextField> fields);
FieldValues readTexts(const XmlNode& from, std::span<const TextField> fields);

// `Фамилия`, `Имя` and `Отчество` below the element, each cut to its width; empty without it.
PersonName readName(const XmlNode& from);
// The block as the fields of an address with that prefix ("r_", "f_"), the country empty: the
// packets carry none.
FieldValues addressFields(const XmlNode& block, const QString& prefix);

// Stands the table on a row of that key (through its tag) that `accepts` takes, every row when
// it is empty: the first or the last in the tag's order. False when there is none; a key value
// too wide for its field matches nothing, as no stored row can hold it.
enum class KeyMatch { First, Last };
bool standOnKey(DbfTable& table, const QVariantList& key, KeyMatch which = KeyMatch::First,
                const std::function<bool(const DbfTable&)>& accepts = {});

// The frame every loader of the import window runs in: the tables closed on every way out,
// a stop written to the log, an error of the table layer logged before it reaches the
// window, and the end: the log page and "Загрузка завершена!" with the count of forms added
// again.
class PacketLoader {
public:
    virtual ~PacketLoader();
    PacketLoader(const PacketLoader&) = delete;
    PacketLoader& operator=(const PacketLoader&) = delete;

    // One run. A table error is logged and thrown on to the window.
    void run();

protected:
    explicit PacketLoader(const ImportRun& run);

    // The loader's work; false when it ended without the end message.
    virtual bool load() = 0;

    const ImportRun& importRun() const { return m_run; }
    ImportTables& tables() { return m_tables; }
    const ImportTables& tables() const { return m_tables; }
    void openTable(DbfTable& table, const QString& name, const QString& tag = {});
    // The next number of a counter field of num.dbf, written back at once.
    qint64 nextNumber(const QString& kind) const;
    // The next person number, the first of the run past every number in use.
    qint64 nextPersonNumber();
    void logLine(const QString& number, const QString& text);
    // A form the base already held, added again by the option: a log line, and counted in the
    // end message, so that a repeated load does not double forms unnoticed.
    void logAddedAgain();
    // Sets the values of the row in their order. A number of the packet too wide for its field
    // is warned and written as 0, so that no value of a packet ends a load in a table error.
    void writeFields(DbfTable& table, const FieldValues& values);
    // The number column of a line about the current document; empty outside documents.
    virtual QString lineNumber() const { return {}; }
    // Closes every table of the run; a loader with cursors of its own closes them too.
    virtual void closeTables();
    // The tables the loader writes, num.dbf among them once a number was drawn.
    virtual QList<DbfTable*> writtenTables();

private:
    QString endMessage() const;

    const ImportRun& m_run;
    ImportTables m_tables;
    mutable DbfTable m_numbers; // num.dbf, open from the first number to the end of the run
    PersonNumbers m_personNumbers;
    int m_addedAgain = 0;
};

// The elements of a birth date; a document may name them otherwise (the certificate's date of an
// application).
struct BirthElements {
    QStringView whole = u"ДатаРождения";
    QStringView special = u"ДатаРожденияОсобая";
};

// The frame of a packet of documents: document by document in the packet's order, each
// checked against the type, read whole, looked up by its key, then added, replaced or
// skipped by the option, with its log lines in order.
class DocumentLoader : public PacketLoader {
protected:
    // `stopWords` end the line of a missing document: " анкетных данных. Обработка прекращена."
    DocumentLoader(const ImportRun& run, QString stopWords);

    // The parts a loader supplies.
    virtual void openTables() = 0;
    // Reads the document into the loader's record, warning as it goes.
    virtual void read(const XmlNode& document) = 0;
    // Whether the document can be written at all; a loader that refuses it says why in the log,
    // and the document is skipped whatever the option.
    virtual bool admits() { return true; }
    // Looks for the same document in the base, standing on it when found.
    virtual bool findExisting() = 0;
    virtual void writeNew() = 0;
    // Rewrites the document found in place.
    virtual void writeOver() = 0;
    // The number of the document stood on (found or just written), for the loaders whose
    // documents a packet must not give twice; none for the others.
    virtual std::optional<qint64> documentNumber() { return std::nullopt; }
    virtual QString loadedLine() const = 0;
    virtual QString skippedLine() const = 0;

    // The document's position in its packet, from 1.
    int position() const { return m_position; }
    QString lineNumber() const override;
    void warn(const QString& text);

    // Reading below `from`. A missing element leaves the field as it was.
    void readText(const XmlNode& from, QStringView name, QString& field, int width) const;
    // A date that does not convert leaves the field and is warned; an empty element gives no
    // date and is no fault.
    void readDate(const XmlNode& from, QStringView name, QDate& field, DateText kind, const QString& warning);
    // A whole number the document cannot be read without: one that does not convert or is
    // wider than `width` stops the run before anything of the document is written.
    void readWholeOrStop(const XmlNode& from, QStringView name, int& field, int width) const;

    // The birth date of a person document: `ДатаРождения`, or else (the element missing or
    // empty) a special date of `День`, `Месяц` and `Год` (whole numbers or the run stops), or
    // else, when `missing` is given and `ДатаРождения` is missing, that warning. A date not
    // read, or the zero date, is none.
    BirthDate readBirthDate(const XmlNode& from, const QString& missing = {}, const BirthElements& elements = {});
    // The identity document as the fields tip_dok, naimen_dok, ser1, ser2, nomer ("0" when
    // none), d_vid and kem_vid. Its kind is warned when present but empty and, when `missing`
    // is given, when absent.
    FieldValues readIdentityDocument(const XmlNode& from, const QString& missing = {});

    // The person records over Dbf_spis and Dbf_anket, numbered from the counter `num`.
    PersonRecords personRecords();
    // A person the document names but the base lacks, created with the warning that asks the
    // user to complete the questionnaire: a standard birthplace, filled in today, the loader's
    // own fields of the person and the birth date the document gives.
    qint64 createPerson(PersonRecords& persons, const PersonRow& person);
    // The person found, or else created; a found one whose questionnaire is missing (a run
    // stopped between the two rows) gets one as a created person does, with the same warning.
    // A found one without a birth date is given the document's.
    qint64 personOrNew(PersonRecords& persons, std::optional<qint64> found, const PersonRow& person);
    // The person a document is written for, claimed as claimPerson claims him, or else
    // created; one whose namesakes hold other numbers is created with a line saying so. None
    // when the base holds the number under another name: the document is refused with that
    // line and nothing is written for it.
    std::optional<qint64> documentPerson(PersonRecords& persons, const PersonRow& person);

    // The insurance number a document about `name` gives, as a person is known by it: the
    // stored form, or empty when it gives none (eleven zeros with a line saying so). A text that
    // is no number refuses the document: its line is logged when the document comes to be
    // written, and nothing of it is written.
    QString admittedSnils(const QString& given, const PersonName& name);
    // The same of `СтраховойНомер` below the element.
    QString readSnils(const XmlNode& from, const PersonName& name);

private:
    static FieldValues newQuestionnaire(const PersonRow& person);
    void warnToComplete(const PersonName& name);
    bool load() final;
    // Whether the document was written: added when the base lacks it or by the option, replaced
    // or skipped by the option.
    bool writeByOption();

    QString m_stopWords;
    int m_position = 0;
    // The line of a document refused for its person, logged in place of writing it.
    std::optional<QString> m_refusal;
    // The person the document was claimed for, to name him when the packet gives it twice.
    PersonName m_claimedName;
    QString m_claimedSnils;
    // The documents this packet has written, by documentNumber().
    QSet<qint64> m_written;
};

} // namespace vorn

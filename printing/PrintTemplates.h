#pragma once

#include "forms/FormMemos.h"
#include "platform/report/ReportEngine.h"
#include "printing/PacketEnvelope.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace vorn {

class Report;
class UserDataset;

// The eight signer texts of the print window, as typed at the moment of printing.
struct PrintSigners {
    QString Ruk1_dol;
    QString Ruk1_fio;
    QString Ruk1_2_dol;
    QString Ruk1_2_fio;
    QString Ruk2_dol;
    QString Ruk2_fio;
    QString Isp_dol;
    QString Isp_fio;

    // The text of the signer whose [Rekviz] key is given; empty for another key.
    QString value(QStringView key) const;
};

// A value for a named text object of a template's first page: a further line of its text,
// or its whole text (the cross of a kind box).
struct MemoValue {
    QString memo;
    QString value;
    bool whole = false;
};

// What happens to the report's variable handler before a template is prepared.
enum class HandlerChange {
    Keep,  // the one in force stays
    Set,   // the step's handler
    Clear, // none
};

// What a print run takes from the window besides the records.
struct PrintRun {
    TPacketHeader header;
    PrintSigners signers;
    int packetNumber = 0;
    int documents = 0; // the records read
    QDate today;
};

// One template of a print run.
struct TemplateStep {
    QString templateName;
    HandlerChange handlerChange = HandlerChange::Keep;
    VariableHandler handler;           // with HandlerChange::Set
    std::optional<int> userDataCount;  // the rows of UserData it walks; kept when none
    QList<MemoValue> memos;
};

// The record the row of UserData stands on while a template walks it; null outside the list.
template <class Record>
const Record* currentRecord(const QList<Record>& records, int row)
{
    return row >= 0 && row < records.size() ? &records.at(row) : nullptr;
}

// The variable of the record the row stands on; nothing outside the list.
template <class Record>
std::optional<QVariant> recordValue(const QList<Record>& records, int row, const QString& name,
                                    std::optional<QVariant> (*value)(const Record&, const QString&))
{
    const Record* record = currentRecord(records, row);
    return record ? value(*record, name) : std::nullopt;
}

// `family`, `name`, `father` and `snils` of a record, what the list of a packet's persons asks.
template <class Record>
std::optional<QVariant> listedPerson(const Record& record, const QString& name)
{
    const std::pair<QStringView, const QString*> fields[] = {
        {u"family", &record.family}, {u"name", &record.name}, {u"father", &record.father}, {u"snils", &record.snils}};
    for (const auto& [field, value] : fields) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return *value;
    }
    return std::nullopt;
}

// The templates of a run prepared one after another into the report's pages, the first with
// earlier pages dropped, the others appended; page thumbnails on. A template missing from the
// folder, or lacking a named text object, ends the run (ReadingStopped).
class TemplateSequence {
public:
    TemplateSequence(Report& report, UserDataset& userData, QString reportFolder);

    // The number of pages the template made.
    int prepare(const TemplateStep& step);

private:
    Report& m_report;
    UserDataset& m_userData;
    QString m_reportFolder;
    bool m_first = true;
};

void prepareTemplates(Report& report, UserDataset& userData, const QString& reportFolder,
                      const QList<TemplateStep>& steps);

// A kind box whose whole text becomes "X", or nothing when it is not crossed.
MemoValue kindCross(const QString& memo, bool crossed = true);

// The memo a form's rules fill, as a print step sets it.
MemoValue memoOf(const FormMemo& memo);

// The standard memo sets of the list, the inventory and the label.
QList<MemoValue> listMemos(const PrintSigners& signers);
QList<MemoValue> inventoryMemos(const TPacketHeader& header, const PrintSigners& signers, const QString& countMemo,
                                int packetNumber, const QDate& today);
// The quarter boxes of an inventory (memo78 to memo81) crossed for a period code: 0 all four,
// 1 to 4 the first three, two, the middle two and the last two, 5 to 8 one each, 9 the last three.
QList<MemoValue> quarterCrosses(int kvartal);
// memo2, memo4, memo64, memo66, the kind cross, memo88.
QList<MemoValue> labelMemos(const TPacketHeader& header, const PrintSigners& signers, int packetNumber,
                            const QString& markMemo);

} // namespace vorn

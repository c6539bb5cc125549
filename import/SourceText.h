#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace vorn {

// What reading a text of an outside source (a dBase file, a file of the older program) found.
enum class TextFlaw {
    // Characters below 0x20 and 0x7F: the fund's checker refuses a packet that holds them,
    // so they never reach the base.
    ControlCharacters,
    // Characters that the base's tables (Windows-1251) have no byte for and would keep as "?":
    // what a file read in another code page than its own gives.
    Unstorable,
};

// A flaw of one field of one record of a source.
struct TextRemark {
    qint64 record = 0; // from 1
    QString field;
    TextFlaw flaw = TextFlaw::ControlCharacters;

    // The sentence of the log naming the field; the load names the record its own way.
    QString text() const;
    bool operator==(const TextRemark&) const = default;
};

// The text without control characters: a run of them that holds a tab or a line break and
// stands between two words becomes one blank, so that the words stay apart; any other run goes.
QString withoutControlCharacters(QStringView text);

// The texts of one source as its reader delivers them, cleaned, and their flaws kept, each
// record, field and flaw once, until the load takes them for its log.
class SourceTexts {
public:
    QString take(qint64 record, const QString& field, QString text);
    QList<TextRemark> takeRemarks() { return std::exchange(m_remarks, {}); }

private:
    void note(TextRemark remark);

    QList<TextRemark> m_remarks;
};

} // namespace vorn

#pragma once

#include <QString>
#include <initializer_list>

namespace vorn {

class IniFile;
class Report;

// Loads a template of a report folder into the report, its name found without regard to
// case. Throws DatasetError naming a template that is missing or cannot be read, for the
// prints without widgets, whose windows show the message.
void loadTemplate(Report& report, const QString& reportFolder, const QString& templateName);

// A memo of a template that shows a key of the employer's [Rekviz], or its default.
struct RekvizMemo {
    QString memo;
    QString key;
    QString byDefault = {};
};
// Adds each key's value as one more line of its memo.
void addRekvizMemos(Report& report, const IniFile& databaseIni, std::initializer_list<RekvizMemo> memos);

} // namespace vorn

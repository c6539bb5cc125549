#include "calculations/EmployerBoxes.h"

#include "calculations/HeadBirthYear.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"


using namespace Qt::StringLiterals;

namespace vorn {
namespace {

enum class Pad { None, Zeros, Blanks };
enum class Written { Always, OnlyWhenSet };

// One key of [Rekviz]: boxes empty means the whole value goes into `firstMemo`; else
// character `positions[i]` (from 1) goes into box `boxes[i]`.
struct KeyRule {
    QString key;
    Pad pad;
    int width;
    QList<int> positions;
    QList<int> boxes;
    Written written;
    QList<CalculationForm> forms;
};

QList<int> run(int from, int count)
{
    QList<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers << from + i;
    return numbers;
}

constexpr auto kRsv1 = CalculationForm::Rsv1;
constexpr auto kRsv2 = CalculationForm::Rsv2;
constexpr auto kRv3 = CalculationForm::Rv3;

const QList<KeyRule>& keyRules()
{
    static const QList<KeyRule> rules = {
        {u"Reg_num"_s, Pad::None, 0, {1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 14}, run(5, 12), Written::Always,
         {kRsv1, kRsv2, kRv3}},
        {u"Name"_s, Pad::None, 0, {}, {33}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"TFOMS"_s, Pad::Zeros, 15, run(1, 15), run(52, 15), Written::OnlyWhenSet, {kRsv1, kRsv2}},
        {u"INN"_s, Pad::Zeros, 12, run(1, 12), run(67, 12), Written::OnlyWhenSet, {kRsv1, kRsv2, kRv3}},
        {u"KPP"_s, Pad::Zeros, 9, run(1, 9), run(79, 9), Written::OnlyWhenSet, {kRsv1, kRv3}},
        // OGRN or OGRNIP, chosen by Tip.
        {QString(), Pad::Zeros, 15, run(1, 15), run(88, 15), Written::OnlyWhenSet, {kRsv1, kRsv2, kRv3}},
        {u"SNILS"_s, Pad::None, 0, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14}, {50, 51, 79, 81, 82, 83, 85, 86, 87, 138, 139},
         Written::Always, {kRsv2}},
        {u"Year_birth"_s, Pad::None, 0, run(1, 4), {27, 36, 44, 49}, Written::Always, {kRsv2}},
        {u"Tel"_s, Pad::Blanks, 15, run(1, 15), run(103, 15), Written::OnlyWhenSet, {kRsv1, kRsv2, kRv3}},
        {u"OKATO"_s, Pad::Zeros, 11, run(1, 11), run(118, 11), Written::OnlyWhenSet, {kRsv1, kRsv2, kRv3}},
        {u"OKVED"_s, Pad::None, 0, {1, 2, 4, 5, 7, 8}, {129, 130, 132, 133, 135, 136}, Written::OnlyWhenSet,
         {kRsv1, kRsv2, kRv3}},
        {u"OKPO"_s, Pad::Zeros, 10, run(1, 10), run(137, 10), Written::OnlyWhenSet, {kRsv1, kRv3}},
        {u"OKOPF"_s, Pad::Zeros, 2, run(1, 2), {147, 148}, Written::OnlyWhenSet, {kRsv1, kRv3}},
        {u"OKFS"_s, Pad::Zeros, 2, run(1, 2), {149, 150}, Written::OnlyWhenSet, {kRsv1, kRv3}},
        {u"Index"_s, Pad::None, 0, {}, {161}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Region"_s, Pad::None, 0, {}, {162}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Rayon"_s, Pad::None, 0, {}, {163}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Gorod"_s, Pad::None, 0, {}, {164}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Punkt"_s, Pad::None, 0, {}, {165}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Street"_s, Pad::None, 0, {}, {166}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Dom"_s, Pad::None, 0, {}, {167}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Korp"_s, Pad::None, 0, {}, {168}, Written::Always, {kRsv1, kRsv2, kRv3}},
        {u"Flat"_s, Pad::None, 0, {}, {169}, Written::Always, {kRsv1, kRsv2, kRv3}},
    };
    return rules;
}

QString memoName(int number)
{
    return u"memo"_s + QString::number(number);
}

// Padding fills up to the width and never cuts.
QString padded(const QString& value, Pad pad, int width)
{
    switch (pad) {
    case Pad::None: return value;
    case Pad::Zeros: return value.rightJustified(width, u'0');
    case Pad::Blanks: return value.leftJustified(width, u' ');
    }
    return value;
}

// Character `position` from 1; the empty text past the end.
QString character(const QString& value, int position)
{
    return position <= value.size() ? value.mid(position - 1, 1) : QString();
}

QString readKey(const IniFile& ini, const QString& key)
{
    const QString section = u"Rekviz"_s;
    if (key.isEmpty()) {
        const bool organisation = ini.readString(section, u"Tip"_s, u"1"_s) == u"1"_s;
        return ini.readString(section, organisation ? u"OGRN"_s : u"OGRNIP"_s, {});
    }
    return ini.readString(section, key, key == u"Reg_num"_s ? u"000-000-000000"_s : QString());
}

} // namespace

QList<BoxValue> employerBoxes(CalculationForm form, const IniFile& databaseIni, const QDate& today,
                              const Dataset* calculation)
{
    QList<BoxValue> boxes;
    for (const KeyRule& rule : keyRules()) {
        if (!rule.forms.contains(form))
            continue;
        QString value = readKey(databaseIni, rule.key);
        if (rule.key == u"Year_birth" && calculation != nullptr)
            value = toldHeadBirthYear(*calculation, value);
        if (rule.written == Written::OnlyWhenSet && value.isEmpty())
            continue;
        if (rule.positions.isEmpty()) {
            boxes.append({memoName(rule.boxes.first()), value});
            continue;
        }
        const QString text = padded(value, rule.pad, rule.width);
        for (qsizetype i = 0; i < rule.boxes.size(); ++i)
            boxes.append({memoName(rule.boxes.at(i)), character(text, rule.positions.at(i))});
    }
    // The date boxes pick the digits of dd.MM.yyyy by position.
    const QString date = today.toString(u"dd.MM.yyyy"_s);
    boxes.append({u"memo39"_s, date});
    const int datePositions[] = {1, 2, 4, 5, 7, 8, 9, 10};
    const int dateBoxes[] = {208, 209, 211, 212, 214, 215, 216, 217};
    for (int i = 0; i < 8; ++i)
        boxes.append({memoName(dateBoxes[i]), character(date, datePositions[i])});
    return boxes;
}

void addEmployerBoxes(Report& report, CalculationForm form, const IniFile& databaseIni, const QDate& today,
                      const Dataset* calculation)
{
    for (const BoxValue& box : employerBoxes(form, databaseIni, today, calculation))
        report.addMemoLine(box.memo, box.value);
}

} // namespace vorn

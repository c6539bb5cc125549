// The older program's day counts, its files below a typed folder, and the employer's details
// of its settings file.

#include "import/ClarionDataSet.h"
#include "import/TarbelFiles.h"

#include "platform/text/Codepage.h"
#include "tests/import/ClarionFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vorn::test::tarbel_files_test {
namespace {

using Details = QList<std::pair<QString, QString>>;

// ---------------------------------------------------------------------------------------------
// Day counts.

// Known days, the leap days and 1900's missing one among them; each the same day as the
// reader gives for the count in a date field.
TEST(ClaDate, CountsAreDaysAfterTheTwentyEighthOfDecember1800AsTheReaderHasThem)
{
    // Each pair is a count and the day it stands for: 0 is the epoch itself, and 4 is 1 January
    // 1801 because 29, 30 and 31 December take 1 to 3. The neighbouring pairs pin the leap rule:
    // 36221 and 36222 step from 28 February straight to 1 March in 1900, while 72746 and 72747
    // step from 29 February to 1 March in 2000.
    const std::pair<qint64, QDate> cases[] = {
        {0, QDate(1800, 12, 28)},     {4, QDate(1801, 1, 1)},      {1158, QDate(1804, 2, 29)},
        {36221, QDate(1900, 2, 28)},  {36222, QDate(1900, 3, 1)},  {72746, QDate(2000, 2, 29)},
        {72747, QDate(2000, 3, 1)},   {81512, QDate(2024, 2, 29)},
    };
    clarion::DatFile dat;
    // Both fields are Long and get the same number in each record, so one can be read back as a
    // plain count and the other as a date. The reads below use the names without the TST: prefix
    // and in lower case.
    dat.fields = {{clarion::Long, "TST:COUNT"}, {clarion::Long, "TST:DATE"}};
    // One record per case in the order of the table, which lets the reading loop below walk the
    // file and the cases in step.
    for (const auto& [count, date] : cases)
        dat.records << clarion::Record{0x01, {count, count}};
    // Declared before the data set, so it is destroyed after it and the folder outlives the set
    // that reads from it.
    QTemporaryDir dir;
    ClarionDataSet file;
    file.setTableName(clarion::write(dir.path(), u"DAYS"_s, dat));
    file.setReadOnly(true);
    file.open();
    file.first();
    for (const auto& [count, date] : cases) {
        SCOPED_TRACE(count);
        // A file with too few records ends the test here instead of comparing values past its end.
        ASSERT_FALSE(file.eof());
        EXPECT_EQ(ClaDate(count), date);
        EXPECT_EQ(file.value(u"count"_s).toLongLong(), count);
        // For a count of 0 only ClaDate is checked, giving 28.12.1800; the reader's date for a
        // zero field is not compared with it.
        if (count != 0) {
            EXPECT_EQ(file.value(u"date"_s).toDate(), ClaDate(count)) << "the reader's date rule";
        }
        file.next();
    }
}

// ---------------------------------------------------------------------------------------------
// Files below the folder.

TEST(TarbelFile, TheTypedFolderTakesBackslashesAndNamesAreFoundInAnyCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(QDir(dir.path()).filePath(u"Db_Vorn"_s)));
    // The case on disk differs from the names asked for below, so on a case-sensitive file system
    // an exact match would fail. The file stays empty, since only its being there matters.
    QFile worker(QDir(dir.path()).filePath(u"Db_Vorn/worker.Dat"_s));
    ASSERT_TRUE(worker.open(QIODevice::WriteOnly));
    worker.close();
    QString typed = dir.path();
    // Turns every separator of the path, the leading one included, so /tmp/x is passed as \tmp\x.
    typed.replace(u'/', u'\\');

    // Canonical paths are compared so that separators and links in the temporary path make no
    // difference. The canonical path of a missing file is empty, while the right side exists, so a
    // failed lookup cannot pass as equal.
    EXPECT_EQ(QFileInfo(tarbelFile(typed, u"\\DB_VORN\\WORKER.DAT"_s)).canonicalFilePath(),
              QFileInfo(worker.fileName()).canonicalFilePath());
    // A missing name gives an empty string, both inside a subfolder that exists and directly below
    // the typed folder.
    EXPECT_EQ(tarbelFile(typed, u"\\DB_VORN\\ANKET.DAT"_s), QString());
    EXPECT_EQ(tarbelFile(typed, u"\\TARBEL.INI"_s), QString());
}

// ---------------------------------------------------------------------------------------------
// The settings file.

// The lines encoded as the older program writes them: CP866, each ended by `ending`.
QByteArray settings(const QStringList& lines, const QByteArray& ending = "\r\n")
{
    QByteArray bytes;
    // The last line gets an ending too, and an empty list gives empty bytes.
    for (const QString& line : lines)
        bytes += encode(line, Codepage::Cp866) + ending;
    return bytes;
}

// The registration detail when no line sets any of its parts: region, district and number, padded
// with zeros to 3, 3 and 6 digits. It closes the expected list even when there are no lines at
// all.
const std::pair<QString, QString> kNoRegistration{u"Reg_num"_s, u"000-000-000000"_s};

struct SettingsCase {
    const char* name;
    QStringList lines;
    // Compared as a list, so the order of the pairs counts as well as their values.
    Details details;
};

// Some rows worth tracing: 52, 7 and 12345 are padded to 052-007-012345, while 1234 is wider than
// its three places and stays whole. The short name's key contains the full name's key, so its line
// sets Name as well as NameK; a later full name replaces the value of Name but not its place in
// the list. In the ТЕЛЕФОН line whose value starts with a quote, the cut at the first quote leaves
// an empty Tel, which is still listed, and the ДИРЕКТОР after it sets nothing.
const SettingsCase kSettingsCases[] = {
    {"every key, its value upper-cased, in the order met, Reg_num last",
     {u"\"Регион ПФР\",\"52\""_s, u"\"Номер района ПФР\",\"7\""_s, u"\"Рег.номер в ПФР\",\"12345\""_s,
      u"\"Наименование предприятия\",\"ооо ёлка\""_s, u"\"ИНН\",\"7701234567\""_s, u"\"КПП\",\"770101001\""_s,
      u"\"Код налоговой инспекции\",\"7701\""_s, u"\"OГРН\",\"1027700000001\""_s,
      u"\"Организационно-правовая форма\",\"ооо\""_s, u"\"Телефон\",\"2-34\""_s,
      u"\"Должность руководителя\",\"директор\""_s, u"\"Директор\",\"иванов и.и.\""_s,
      u"\"Должность второго лица\",\"гл.бух\""_s, u"\"Второе лицо\",\"петрова\""_s,
      u"\"Должность отправителя\",\"бухгалтер\""_s, u"\"ФИО отправителя\",\"сидорова\""_s,
      u"\"Использование регрессивной шкалы\",\"р\""_s},
     {{u"Name"_s, u"ООО ЁЛКА"_s},
      {u"INN"_s, u"7701234567"_s},
      {u"KPP"_s, u"770101001"_s},
      {u"GNI"_s, u"7701"_s},
      {u"EGRYL"_s, u"1027700000001"_s},
      {u"Org_pr_f"_s, u"ООО"_s},
      {u"Tel"_s, u"2-34"_s},
      {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
      {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},
      {u"Ruk2_dol"_s, u"ГЛ.БУХ"_s},
      {u"Ruk2_fio"_s, u"ПЕТРОВА"_s},
      {u"Isp_dol"_s, u"БУХГАЛТЕР"_s},
      {u"Isp_fio"_s, u"СИДОРОВА"_s},
      {u"Regress"_s, u"Р"_s},
      {u"Reg_num"_s, u"052-007-012345"_s}}},
    {"the short name's key sets both names, the last line deciding the name",
     {u"\"НАИМЕНОВАНИЕ ПРЕДПРИЯТИЯ\",\"ПОЛНОЕ\""_s, u"\"КРАТКОЕ НАИМЕНОВАНИЕ ПРЕДПРИЯТИЯ\",\"КРАТКОЕ\""_s},
     {{u"Name"_s, u"КРАТКОЕ"_s}, {u"NameK"_s, u"КРАТКОЕ"_s}, kNoRegistration}},
    {"the full name after the short one keeps it",
     {u"\"КРАТКОЕ НАИМЕНОВАНИЕ ПРЕДПРИЯТИЯ\",\"КРАТКОЕ\""_s, u"\"НАИМЕНОВАНИЕ ПРЕДПРИЯТИЯ\",\"ПОЛНОЕ\""_s},
     {{u"Name"_s, u"ПОЛНОЕ"_s}, {u"NameK"_s, u"КРАТКОЕ"_s}, kNoRegistration}},
    {"a value never names a key",
     {u"\"НАИМЕНОВАНИЕ ПРЕДПРИЯТИЯ\",\"ООО ИННОВАЦИЯ ТЕЛЕФОН КПП\""_s, u"\"ТЕЛЕФОН\",\"\"ДИРЕКТОР\",\""_s},
     {{u"Name"_s, u"ООО ИННОВАЦИЯ ТЕЛЕФОН КПП"_s}, {u"Tel"_s, QString()}, kNoRegistration}},
    {"a later line overrides an earlier",
     {u"\"ИНН\",\"1111\""_s, u"\"ИНН\",\"2222\""_s, u"\"РЕГИОН ПФР\",\"1\""_s, u"\"РЕГИОН ПФР\",\"2\""_s},
     {{u"INN"_s, u"2222"_s}, {u"Reg_num"_s, u"002-000-000000"_s}}},
    {"the registration number with a Cyrillic О, 13 characters",
     {u"\"ОГРН\",\"1027700000001\""_s},
     {{u"EGRYL"_s, u"1027700000001"_s}, kNoRegistration}},
    {"15 characters with a Latin O",
     {u"\"OГРН\",\"304770000000012\""_s},
     {{u"EGRIP"_s, u"304770000000012"_s}, kNoRegistration}},
    {"15 characters with a Cyrillic О",
     {u"\"ОГРН ИП\",\"304770000000012\""_s},
     {{u"EGRIP"_s, u"304770000000012"_s}, kNoRegistration}},
    {"the director needs the quote and the comma",
     {u"ДИРЕКТОР ИВАНОВ"_s, u"\"ДИРЕКТОР\" \"ПЕТРОВ\""_s, u"\"ГЕНЕРАЛЬНЫЙ ДИРЕКТОР\",\"СИДОРОВ\""_s,
      u"\"ДИРЕКТОР\",\"КУЗНЕЦОВ\""_s},
     {{u"Ruk1_fio"_s, u"КУЗНЕЦОВ"_s}, kNoRegistration}},
    {"the parts of the registration number are never shortened",
     {u"\"РЕГИОН ПФР\",\"1234\""_s, u"\"НОМЕР РАЙОНА ПФР\",\"5\""_s, u"\"РЕГ.НОМЕР В ПФР\",\"1234567\""_s},
     {{u"Reg_num"_s, u"1234-005-1234567"_s}}},
    {"a line without the separator gives its text from the third character, cut at a quote",
     {u"  ИНН 7701"_s, u"  КПП 7701\" 01"_s},
     {{u"INN"_s, u"ИНН 7701"_s}, {u"KPP"_s, u"КПП 7701"_s}, kNoRegistration}},
    {"a value is cut at its first quote and after 100 characters",
     {u"\"ТЕЛЕФОН\",\"12\"34\""_s, u"\"ФИО ОТПРАВИТЕЛЯ\",\""_s + QString(120, u'Я') + u"\""_s},
     {{u"Tel"_s, u"12"_s}, {u"Isp_fio"_s, QString(100, u'Я')}, kNoRegistration}},
    {"no line", {}, {kNoRegistration}},
};

TEST(TarbelEmployerDetails, SettingsLinesGiveTheDetails)
{
    for (const SettingsCase& c : kSettingsCases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT, so a failing row does not hide the results of those after it.
        EXPECT_EQ(tarbelEmployerDetails(settings(c.lines)), c.details);
    }
}

// The same lines ended by LF alone, or the last without an ending, give the same; bytes of
// another code page give nothing.
TEST(TarbelEmployerDetails, LineEndingsAndTheCodePage)
{
    const QStringList lines = {u"\"ИНН\",\"7701\""_s, u"\"Наименование предприятия\",\"ёлка\""_s};
    // INN comes before Name here because the details follow the order of the lines.
    const Details expected = {{u"INN"_s, u"7701"_s}, {u"Name"_s, u"ЁЛКА"_s}, kNoRegistration};
    EXPECT_EQ(tarbelEmployerDetails(settings(lines, "\r\n")), expected);
    EXPECT_EQ(tarbelEmployerDetails(settings(lines, "\n")), expected);
    // Chopping two bytes removes just the final CR and LF, so the last line runs to the end of the
    // data.
    EXPECT_EQ(tarbelEmployerDetails(settings(lines, "\r\n").chopped(2)), expected);
    QByteArray windows;
    // The keys are Cyrillic, and the two code pages place those letters differently: И is 0xC8 in
    // CP1251, which CP866 reads as a box-drawing character. No key is recognised, and just the
    // default registration number remains.
    for (const QString& line : lines)
        windows += encode(line, Codepage::Cp1251) + "\r\n";
    EXPECT_EQ(tarbelEmployerDetails(windows), Details({kNoRegistration}));
}

} // namespace
} // namespace vorn::test::tarbel_files_test

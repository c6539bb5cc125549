/*
 * Writes the employer's details to the ini file, then adds fixed rows to six tables through one
 * helper that opens a table and posts its rows one by one. The tables are joined by plain numbers
 * repeated from row to row, so a changed number has to be changed wherever it is repeated. Nothing
 * looks for rows already there, which is why the base has to be a fresh one.
 */
#include "tools/guide-pictures/DemoBase.h"

#include "foundation/context/EmployerDetails.h"
#include "platform/dbf/DbfTable.h"
#include "platform/ini/IniFile.h"

#include <QDate>
#include <QVariantList>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Values go to fields by position: in the anket rows the third value, a date, lands in d_birth,
// the third name. The two lists must therefore stay in step.
void append(const QString& folder, const QString& table, const QStringList& fields, const QList<QVariantList>& rows)
{
    DbfTable cursor;
    cursor.open(folder, table);
    for (const QVariantList& row : rows) {
        cursor.append();
        // The field list sets the count. A row shorter than it gives an invalid QVariant for the
        // rest instead of failing, and values beyond it are not written.
        for (qsizetype i = 0; i < fields.size(); ++i)
            cursor.setValue(fields[i], row.value(i));
        // Each record is posted before the next one is begun.
        cursor.post();
    }
}

} // namespace

void fillDemonstrationBase(const QString& databasePath, IniFile& databaseIni)
{
    // Tip "1" is also the value MenuPictures puts back after the entrepreneur's forms, so the two
    // must agree.
    const bool written = writeEmployerDetails(databaseIni, {
        {u"Tip"_s, u"1"_s},
        {u"Reg_num"_s, u"087-001-000123"_s},
        {u"Name"_s, u"ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ \"СЕВЕРНЫЙ ЛЕС\""_s},
        {u"NameK"_s, u"ООО \"СЕВЕРНЫЙ ЛЕС\""_s},
        {u"INN"_s, u"1101012345"_s},
        {u"KPP"_s, u"110101001"_s},
        {u"OGRN"_s, u"1021100512345"_s},
        {u"OKATO"_s, u"87401000000"_s},
        {u"OKPO"_s, u"12345678"_s},
        {u"OKVED"_s, u"02.01"_s},
        {u"Index"_s, u"167000"_s},
        {u"Region"_s, u"КОМИ РЕСП"_s},
        {u"Gorod"_s, u"СЫКТЫВКАР Г"_s},
        {u"Street"_s, u"ЛЕСНАЯ УЛ"_s},
        {u"Dom"_s, u"12"_s},
        {u"Ruk1_dol"_s, u"ДИРЕКТОР"_s},
        {u"Ruk1_fio"_s, u"ИВАНОВ И.И."_s},
        {u"Isp_dol"_s, u"БУХГАЛТЕР"_s},
        {u"Isp_fio"_s, u"ПЕТРОВА А.С."_s},
        {u"Tel"_s, u"21-45-67"_s},
    });
    // Thrown before any table is opened, so a failure here leaves the tables as they were.
    if (!written)
        throw std::runtime_error("the employer details are not written: " + databaseIni.errorString().toStdString());

    // The kod values 1 and 2 here and in dolgn.dbf are what the anket rows refer to.
    append(databasePath, u"otdel.dbf"_s, {u"kod"_s, u"name"_s}, {{1, u"БУХГАЛТЕРИЯ"_s}, {2, u"ЛЕСОЗАГОТОВИТЕЛЬНЫЙ УЧАСТОК"_s}});
    append(databasePath, u"dolgn.dbf"_s, {u"kod"_s, u"name"_s}, {{1, u"БУХГАЛТЕР"_s}, {2, u"ВАЛЬЩИК ЛЕСА"_s}});
    // num, from 1 to 3, is the number by which anket.dbf and szv6.dbf name these persons.
    append(databasePath, u"spisok.dbf"_s, {u"num"_s, u"tabnum"_s, u"snils"_s, u"family"_s, u"name"_s, u"father"_s},
           {{1, 101, u"112-233-445 95"_s, u"ПЕТРОВА"_s, u"АННА"_s, u"СЕРГЕЕВНА"_s},
            {2, 102, u"123-456-789 64"_s, u"СИДОРОВ"_s, u"ПАВЕЛ"_s, u"НИКОЛАЕВИЧ"_s},
            {3, 103, u"987-654-321 83"_s, u"КУЗНЕЦОВ"_s, u"ОЛЕГ"_s, u"ИВАНОВИЧ"_s}});
    append(databasePath, u"anket.dbf"_s, {u"num"_s, u"pol"_s, u"d_birth"_s, u"otdel"_s, u"dolgn"_s, u"grajdan"_s},
           {{1, u"ЖЕНСКИЙ"_s, QDate(1975, 4, 12), 1, 1, u"РОССИЯ"_s},
            {2, u"МУЖСКОЙ"_s, QDate(1968, 11, 3), 2, 2, u"РОССИЯ"_s},
            {3, u"МУЖСКОЙ"_s, QDate(1982, 7, 25), 2, 2, u"РОССИЯ"_s}});
    // The paid amounts repeat the charged ones, and the charges keep one proportion to the income:
    // 4560 + 1440 = 6000 of 45000, and 6080 + 1920 = 8000 of 60000, both two fifteenths.
    append(databasePath, u"szv6.dbf"_s,
           {u"num_doc"_s, u"num"_s, u"period"_s, u"kvartal"_s, u"tip_sved"_s, u"kateg"_s, u"dohod"_s, u"strah"_s,
            u"nakop"_s, u"str_upl"_s, u"nak_upl"_s, u"tip_szv"_s, u"d_zapol"_s},
           {{1, 1, 2010, 1, u"ИСХД"_s, u"НР"_s, 45000.0, 4560.0, 1440.0, 4560.0, 1440.0, 1, QDate(2010, 4, 20)},
            {2, 2, 2010, 1, u"ИСХД"_s, u"НР"_s, 60000.0, 6080.0, 1920.0, 6080.0, 1920.0, 1, QDate(2010, 4, 20)},
            {3, 3, 2010, 1, u"ИСХД"_s, u"НР"_s, 54000.0, 5472.0, 1728.0, 5472.0, 1728.0, 1, QDate(2010, 4, 20)}});
    // One period for each form, tied to it by num_doc. The dates span January to March, matching
    // period 2010 and kvartal 1 in szv6.dbf.
    append(databasePath, u"szv6s.dbf"_s, {u"num_doc"_s, u"num_doc2"_s, u"n_zap"_s, u"d_beg"_s, u"d_end"_s},
           {{1, 1, 1, QDate(2010, 1, 1), QDate(2010, 3, 31)},
            {2, 2, 1, QDate(2010, 1, 1), QDate(2010, 3, 31)},
            {3, 3, 1, QDate(2010, 1, 1), QDate(2010, 3, 31)}});
}

} // namespace vorn

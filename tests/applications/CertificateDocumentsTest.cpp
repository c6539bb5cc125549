#include "ApplicationFixture.h"

#include <QLocale>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn::test::certificate_documents_test {
namespace {

using Kind = ApplicationKind;
using testing::UiHarness;

// The persons of the golden packets, as their records hold them:
// - АНДРЕЕВ: a special birth date beside a stored ordinary one, a place of birth, a passport;
// - БОРИСОВА: an ordinary birth date, an identity document "ПРОЧЕЕ" named by naimen_dok;
// - ВАСИЛЬЕВ: nothing but his names and a passport: no sex, birth date or place of birth.
void writeGoldenPersons(const ApplicationRows& rows)
{
    rows.person(1, u"АНДРЕЕВ"_s, u"АНДРЕЙ"_s, u"АНДРЕЕВИЧ"_s, u"112-233-445 95"_s,
                {{u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1960, 5, 1)}, {u"osob_d_b"_s, true},
                 {u"d_b_d"_s, 0}, {u"d_b_m"_s, 5}, {u"d_b_y"_s, 1960}, {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s},
                 {u"punkt"_s, u"ГОРЬКИЙ"_s}, {u"region"_s, u"ГОРЬКОВСКАЯ ОБЛ"_s}, {u"country"_s, u"СССР"_s},
                 {u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"naimen_dok"_s, u"НЕ ПИШЕТСЯ"_s}, {u"ser1"_s, u"22"_s},
                 {u"ser2"_s, u"03"_s}, {u"nomer"_s, u"123456"_s}, {u"d_vid"_s, QDate(2003, 7, 15)},
                 {u"kem_vid"_s, u"ОВД СОВЕТСКОГО Р-НА"_s}, {u"d_zapol"_s, QDate(2000, 1, 1)}});
    rows.person(2, u"БОРИСОВА"_s, u"АННА"_s, u"ПАВЛОВНА"_s, u"112-233-446 96"_s,
                {{u"pol"_s, u"ЖЕНСКИЙ"_s}, {u"d_birth"_s, QDate(1975, 12, 31)}, {u"tip_rogd"_s, u"ОСОБОЕ"_s},
                 {u"punkt"_s, u"АЛМА-АТА"_s}, {u"country"_s, u"КАЗАХСТАН"_s}, {u"tip_dok"_s, u"ПРОЧЕЕ"_s},
                 {u"naimen_dok"_s, u"ВИД НА ЖИТЕЛЬСТВО"_s}, {u"ser2"_s, u"АБ"_s}, {u"nomer"_s, u"7"_s}});
    rows.person(3, u"ВАСИЛЬЕВ"_s, u"ВАСИЛИЙ"_s, QString(), u"112-233-447 97"_s,
                {{u"tip_dok"_s, u"ПАСПОРТ РОССИИ"_s}, {u"nomer"_s, u"654321"_s}});
}

// The same applications in adv2.dbf and adv3.dbf, one edge case each, in the order the name
// sort writes them (10, 15, 18, 19, 11, 12, 14, 13, 16, 17):
// - 10 changes and cancels nothing (and АНДРЕЕВ's record holds a special birth date);
// - 15 a special birth date of three zeros beside an ordinary date;
// - 18 only the registration country;
// - 19 everything, the addresses with the prefixes "Д.", "КОРП." and "КВ.";
// - 11 only the surname;
// - 12 the patronymic cancelled with a new surname;
// - 14 a special birth date 0/0/1975 (БОРИСОВА's record holds an ordinary one);
// - 13 the place of birth cancelled and cleared;
// - 16 only the kind of the place of birth, with an ordinary birth date;
// - 17 only the country of birth.
void writeGoldenApplications(const ApplicationRows& rows, const QString& table)
{
    const auto filled = [](int day) { return Value{u"d_zapol"_s, QDate(2011, 3, day)}; };
    const QString cancelled = u"ОТМЕНЕНО"_s;
    rows.application(table, 10, 1, {filled(1)});
    rows.application(table, 15, 1,
                     {filled(2), {u"osob_d_b"_s, true}, {u"d_b_d"_s, 0}, {u"d_b_m"_s, 0}, {u"d_b_y"_s, 0},
                      {u"d_birth"_s, QDate(1961, 1, 1)}});
    rows.application(table, 18, 1, {filled(3), {u"r_country"_s, u"РОССИЯ"_s}});
    rows.application(table, 19, 1,
                     {filled(4), {u"family"_s, u"АНДРЕЕВСКИЙ"_s}, {u"name"_s, u"АНДРЕАС"_s},
                      {u"father"_s, u"АНДРЕЕВИЧ"_s}, {u"pol"_s, u"МУЖСКОЙ"_s}, {u"d_birth"_s, QDate(1960, 5, 2)},
                      {u"tip_rogd"_s, u"СТАНДАРТНОЕ"_s}, {u"punkt"_s, u"НИЖНИЙ НОВГОРОД"_s},
                      {u"rayon"_s, u"КСТОВСКИЙ"_s}, {u"region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"country"_s, u"РОССИЯ"_s},
                      {u"grajdan"_s, u"РОССИЯ"_s}, {u"r_index"_s, u"603000"_s}, {u"r_country"_s, u"РОССИЯ"_s},
                      {u"r_region"_s, u"НИЖЕГОРОДСКАЯ ОБЛ"_s}, {u"r_rayon"_s, u"КСТОВСКИЙ Р-Н"_s},
                      {u"r_gorod"_s, u"НИЖНИЙ НОВГОРОД Г"_s}, {u"r_punkt"_s, u"ВЕРХНИЕ ПЕЧЕРЫ"_s},
                      {u"r_street"_s, u"ЛЕНИНА УЛ"_s}, {u"r_dom"_s, u"Д.12"_s}, {u"r_korp"_s, u"КОРП. 2А"_s},
                      {u"r_flat"_s, u"КВ. 5"_s}, {u"f_index"_s, u"679000"_s}, {u"telefon"_s, u"(831) 000-00-01"_s}});
    rows.application(table, 11, 2, {filled(5), {u"family"_s, u"ПЕТРОВА"_s}});
    rows.application(table, 12, 2, {filled(6), {u"family"_s, u"СИДОРОВА"_s}, {u"otm_otch"_s, cancelled}});
    rows.application(table, 14, 2,
                     {filled(7), {u"osob_d_b"_s, true}, {u"d_b_d"_s, 0}, {u"d_b_m"_s, 0}, {u"d_b_y"_s, 1975}});
    rows.application(table, 13, 3, {filled(8), {u"otm_mest"_s, cancelled}});
    rows.application(table, 16, 3, {filled(9), {u"tip_rogd"_s, u"ОСОБОЕ"_s}, {u"d_birth"_s, QDate(1980, 1, 9)}});
    rows.application(table, 17, 3, {filled(10), {u"country"_s, u"ГЕРМАНИЯ"_s}});
}

class CertificateDocumentsTest : public ApplicationWindowFixture {};

// "Запись пачек в файлы" of the exchange and duplicate windows, byte for byte: ten
// applications in a packet of six and one of four, each packet numbering its documents from
// 2, whatever the locale.
TEST_F(CertificateDocumentsTest, GoldenPackets)
{
    writeGoldenPersons(rows);
    const struct {
        Kind kind;
        QString table;
        QString golden;
    } cases[] = {
        {Kind::Adv2, u"adv2.dbf"_s, u"applications/adv2"_s},
        {Kind::Adv3, u"adv3.dbf"_s, u"applications/adv3"_s},
    };
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden.toStdString());
        writeGoldenApplications(rows, c.table);
        ApplicationExportWindow* window = open(c.kind);
        UiHarness::setText(window, u"RzSpinEdit1"_s, u"5"_s);
        UiHarness::setText(window, u"RzSpinEdit2"_s, u"6"_s);
        UiHarness::click(window, u"RzBitBtn2"_s);
        const QString out = folder(c.golden.section(u'/', 1));
        writeAll(window, out);
        EXPECT_EQ(ui.boxes().texts(), QStringList({u"Какие пачки записывать?"_s, u"Пачки записаны!"_s}));
        expectGoldenFiles(out, c.golden, 2);
        window->leave();
        UiHarness::settle();
    }
}

} // namespace
} // namespace vorn::test::certificate_documents_test

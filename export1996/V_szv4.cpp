/*
 * Lets the user choose, form, write and print packets of SZV-4 forms. Forming checks the fields,
 * reads the forms of the selection, refuses or asks where the year's forms conflict with it, and
 * then fills the work tables. The forms taken stay in m_forms, from which both writing and
 * printing draw their contents, so these two work on the last forming and not on the current state
 * of the fields. The packet type decides whether the kind of information and the correction count
 * at all.
 */
#include "export1996/V_szv4.h"

#include "export1996/Szv4Forming.h"
#include "export1996/Szv4Packets.h"
#include "export1996/Szv4PrintSource.h"
#include "export1996/Export1996Settings.h"
#include "forms/FormKinds.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// Serves both as the list entry and as the text that interim() compares with, so the two cannot
// drift apart.
const QString kInterim = u"МЕЖРАСЧЕТНЫЕ"_s;

ExportWindow::Frame frame()
{
    ExportWindow::Frame f;
    f.formingCaption = u"Выгрузить"_s;
    f.yearCaption = u"Расчетный период:"_s;
    f.packetColumns = {{u"pvid_kor"_s, u"Вид кор."_s, 60},
                       {u"pkateg"_s, u"Категория"_s, 65}, {u"pdoptarif"_s, u"Доп.тариф"_s, 65},
                       {u"pter_us"_s, u"Тер.усл."_s, 65}, GridColumn::numberColumn(u"pkoef"_s, u"Коэфф."_s, 50, 2),
                       GridColumn::numberColumn(u"pstrah"_s, u"Страховая"_s, 80, 2),
                       GridColumn::numberColumn(u"pnakop"_s, u"Накопительная"_s, 90, 2),
                       GridColumn::numberColumn(u"pdop"_s, u"Дополнительная"_s, 90, 2)};
    return f;
}

QString sentTwiceMessage(const std::vector<const Szv4YearForm*>& forms)
{
    return u"Формы одного застрахованного лица\rне могут выгружаться дважды:\r"_s + formList(forms)
        + u"\rВыгрузка невозможна!"_s;
}

// Full packets of the year go without its corrections when it has none or the user agrees.
bool leftOutAgreed(int year, const std::vector<const Szv4YearForm*>& corrections)
{
    // The question is put only when there are corrections; an empty list counts as agreement.
    return corrections.empty()
        || confirm(u"За "_s + QString::number(year) + u" год имеются корректирующие и отменяющие формы ("_s
                   + QString::number(corrections.size()) + u"):\r"_s + formList(corrections)
                   + u"\rПолные пачки содержат исходные формы без этих исправлений.\rВыгрузить?"_s);
}

} // namespace

TfV_szv4::TfV_szv4(QWidget* parent)
    : Export1996Window(parent, u"Выгрузка индивидуальных сведений СЗВ-4"_s, frame())
{
    setObjectName(u"fV_szv4"_s);
    RzComboBox4 = layoutList(this, u"RzComboBox4"_s);
    RzComboBox8 = layoutList(this, u"RzComboBox8"_s);
    RzComboBox5 = layoutList(this, u"RzComboBox5"_s, {u"ПОЛНЫЕ"_s, kInterim});
    RzComboBox6 = new CodeComboBox(u"RzComboBox6"_s, this);
    RzComboBox6->addCoded(u"ИСХОДНЫЕ"_s, formKind::initial);
    RzComboBox6->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension);
    RzComboBox7 = new CodeComboBox(u"RzComboBox7"_s, this);
    // No correction is coded as an empty string, which selection() passes on as it is and
    // settings() replaces with a word.
    RzComboBox7->addCoded(u"НЕТ"_s, QString());
    RzComboBox7->addCoded(u"КОРРЕКТИРУЮЩАЯ"_s, formKind::corrective);
    RzComboBox7->addCoded(u"ОТМЕНЯЮЩАЯ"_s, formKind::cancelling);
    addField(u"Категория:"_s, RzComboBox4);
    addField(u"Дополнит. тариф:"_s, RzComboBox8);
    addField(u"Тип пачек:"_s, RzComboBox5);
    addField(u"Тип сведений:"_s, RzComboBox6);
    addField(u"Вид корректировки:"_s, RzComboBox7);
    connectHandler(RzComboBox5, &QComboBox::activated, this, &TfV_szv4::RzComboBox5Change);
}

// Refills the lists from the database and puts each choice back to its first entry.
ExportWindow::Years TfV_szv4::readLists()
{
    m_lists = Export1996Lists::read(programContext().databasePath(), Forms1996::Szv4);
    RzComboBox4->clear();
    RzComboBox4->addItems(QStringList{kAllCodes} + m_lists.KategList);
    RzComboBox4->setCurrentIndex(0);
    RzComboBox8->clear();
    // The first entry of DopTarifList is skipped and kAllCodes heads the list in its place.
    RzComboBox8->addItems(QStringList{kAllCodes} + m_lists.DopTarifList.mid(1));
    RzComboBox8->setCurrentIndex(0);
    RzComboBox5->setCurrentIndex(0);
    RzComboBox6->setCurrentIndex(0);
    RzComboBox7->setCurrentIndex(0);
    // Called by hand because QComboBox emits activated only for a choice made by the user, not for
    // setCurrentIndex.
    RzComboBox5Change();
    return {m_lists.years, {}};
}

// The kind and the correction apply only to interim packets, so for full ones both boxes are
// disabled but keep their values.
void TfV_szv4::RzComboBox5Change()
{
    RzComboBox6->setEnabled(interim());
    RzComboBox7->setEnabled(interim());
}

void TfV_szv4::controlsReleased()
{
    // Sets the two dependent boxes again by the packet type, so that releasing the controls does
    // not leave them enabled for full packets.
    RzComboBox5Change();
}

bool TfV_szv4::interim() const
{
    return RzComboBox5->currentText() == kInterim;
}

// Stops at the first field that fails, the common ones being checked before those of this window.
// The last two are checked only for interim packets, since for full ones the user cannot change
// them.
bool TfV_szv4::checkFields()
{
    if (!checkCommonFields())
        return false;
    if (RzComboBox4->currentText().isEmpty())
        return refuse(u"Категория\rдолжна быть указана."_s, RzComboBox4);
    if (RzComboBox8->currentText().isEmpty())
        return refuse(u"Дополнительный тариф\rдолжен быть указан."_s, RzComboBox8);
    if (RzComboBox5->currentText().isEmpty())
        return refuse(u"Тип пачек\rдолжен быть указан."_s, RzComboBox5);
    if (interim() && RzComboBox6->currentIndex() < 0)
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox6);
    if (interim() && RzComboBox7->currentIndex() < 0)
        return refuse(u"Вид корректировки\rдолжен быть указан."_s, RzComboBox7);
    return true;
}

Szv4Selection TfV_szv4::selection() const
{
    Szv4Selection s;
    s.year = RzComboBox3->currentText().toInt();
    s.category = RzComboBox4->currentText();
    s.extraTariff = RzComboBox8->currentText();
    // For full packets the kind and the correction keep the defaults of Szv4Selection, whatever
    // the disabled boxes show.
    if (interim()) {
        s.kind = RzComboBox6->code();
        s.correction = RzComboBox7->code();
    }
    s.departments = chosenDepartments();
    s.onlyMarked = onlyMarked();
    s.order = order();
    return s;
}

// Unlike selection(), this stores the kind and the correction for full packets too.
Export1996Settings TfV_szv4::settings() const
{
    Export1996Settings settings = commonSettings();
    settings.kategor = RzComboBox4->currentText();
    settings.dopTarif = RzComboBox8->currentText();
    settings.tipPach = RzComboBox5->currentText();
    settings.tipSved = RzComboBox6->code();
    const QString correction = RzComboBox7->code();
    // The absence of a correction is stored as a word and not as the empty code of the list.
    settings.vidKor = correction.isEmpty() ? u"НЕТ"_s : correction;
    return settings;
}

void TfV_szv4::RzBitBtn2Click()
{
    if (!checkFields())
        return;
    // The choice is taken once, so the reading, the checks and the packing all work with the same
    // values.
    const Szv4Selection chosen = selection();
    const Szv4Packing packing{chosen.year, heldInRange(*RzSpinEdit1), heldInRange(*RzSpinEdit2)};
    // The first step selects the forms and the second packs them. Both capture the locals by
    // reference, so they must run before this handler returns.
    runForming(
        [&] {
            const QString base = programContext().databasePath();
            const Szv4Standing year = Szv4Standing::read(base, chosen.year);
            Szv4FormSet forms = Szv4FormSet::read(base, chosen);
            // Checked before the question about corrections, so the user is not asked about a
            // forming that cannot go ahead. A refusal also drops the forms kept from an earlier
            // forming.
            if (const auto twice = formsSentTwice(forms, m_lists, year); !twice.empty()) {
                warn(sentTwiceMessage(twice));
                m_forms.reset();
                return Selected::Refused;
            }
            // Corrections matter only to full packets. When the user declines, m_forms is left as
            // it was, unlike after the refusal above.
            if (!interim() && !leftOutAgreed(chosen.year, correctionsLeftOut(year, chosen)))
                return Selected::Withdrawn;
            // The settings are kept only once both checks have passed, so a refused or withdrawn
            // choice is not remembered.
            keepSettings(settings(), u"Szv4_vygr"_s);
            m_forms = std::move(forms);
            return Selected::Forms;
        },
        [&](WorkTables& tables, const std::function<void()>& formTaken) {
            // Dereferences m_forms, so it depends on the first step having stored the forms.
            formSzv4Packets(*m_forms, m_lists, packing, tables, formTaken);
        });
}

void TfV_szv4::RzBitBtn7Click()
{
    writeFormedPackets([this](const TPacketFile& writer, WorkTables& tables, const QDate& date,
                              std::optional<DbfDataset::Bookmark> current) {
        const QString base = programContext().databasePath();
        // The long service units and category names are read at the time of writing, while the
        // forms are those kept from forming.
        return std::make_unique<Szv4PacketSource>(writer, tables, *m_forms, readLongServiceUnits(base),
                                                  readCategoryNames(base, Forms1996::Szv4), date, current);
    });
}

void TfV_szv4::RzBitBtn8Click()
{
    // With no forms kept, as before the first forming or after a refused one, the button does
    // nothing.
    if (!m_forms)
        return;
    Szv4PrintSource source(*m_forms, programContext().databasePath());
    printFormedPackets(szv4PrintKind(), source);
}

} // namespace vorn

/*
 * Lets the user choose forms before 2002, form them into packets, and then write or print those
 * packets. Forming turns the fields into a selection and a packing and keeps the forms it read in
 * `m_forms`; writing and printing both work from that set, so forming has to come first. The kind
 * given at construction decides which fields exist and how the kind of information is kept.
 */
#include "export1996/Szv13ExportWindow.h"
#include "forms/FormKinds.h"
#include "foundation/boxes/Boxes.h"

#include "export1996/Szv13Forming.h"
#include "export1996/Szv13Packets.h"
#include "export1996/Szv13Print.h"
#include "platform/ui/Edits.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

// The filter in Szv13FormSet.cpp compares with a constant of the same text. Both must stay equal,
// or this entry would be searched for as a category of that name.
const QString kAll = u"ВСЕ"_s;

ExportWindow::Frame frame()
{
    ExportWindow::Frame f;
    f.formingCaption = u"Выгрузить"_s;
    f.yearCaption = u"Расчетный период:"_s;
    f.packetColumns = {{u"pkateg"_s, u"Категория"_s, 65},
                       {u"pdoptarif"_s, u"Доп.тариф"_s, 65}, {u"pter_us"_s, u"Тер.усл."_s, 65},
                       GridColumn::numberColumn(u"pkoef"_s, u"Коэфф."_s, 50, 2),
                       GridColumn::numberColumn(u"pstrah"_s, u"Страховая"_s, 80, 2)};
    return f;
}

} // namespace

// The base is constructed before `m_kind`, so szv3() may be asked only in the body; frame() is a
// free function that does not depend on the kind.
Szv13ExportWindow::Szv13ExportWindow(QWidget* parent, const QString& title, Forms1996 forms)
    : Export1996Window(parent, title, frame())
    , m_kind(forms)
{
    RzSpinEdit3 = layoutNumber(this, u"RzSpinEdit3"_s, 0, 9, 0, Hold::InRange);
    RzComboBox4 = layoutList(this, u"RzComboBox4"_s);
    RzComboBox6 = new CodeComboBox(u"RzComboBox6"_s, this);
    // Only SZV-3 packets take every kind of information at once.
    if (szv3())
        RzComboBox6->addCoded(kAll, kAll);
    RzComboBox6->addCoded(u"ИСХОДНЫЕ"_s, formKind::initial);
    RzComboBox6->addCoded(u"НАЗНАЧЕНИЕ ПЕНСИИ"_s, formKind::pension);
    RzComboBox6->addCoded(u"КОРРЕКТИРУЮЩИЕ"_s, formKind::corrective);
    RzComboBox6->addCoded(u"ОТМЕНЯЮЩИЕ"_s, formKind::cancelling);
    addField(u"Квартал:"_s, RzSpinEdit3);
    addField(u"Категория:"_s, RzComboBox4);
    if (szv3()) {
        RzComboBox8 = layoutList(this, u"RzComboBox8"_s);
        addField(u"Дополнит. тариф:"_s, RzComboBox8);
    }
    addField(u"Тип сведений:"_s, RzComboBox6);
}

ExportWindow::Years Szv13ExportWindow::readLists()
{
    m_lists = Export1996Lists::read(programContext().databasePath(), m_kind);
    RzComboBox4->clear();
    RzComboBox4->addItems(QStringList{kAll} + m_lists.KategList);
    RzComboBox4->setCurrentIndex(0);
    // RzComboBox8 exists only for SZV-3 and stays null for SZV-1, so its pointer is tested before
    // use.
    if (RzComboBox8) {
        RzComboBox8->clear();
        // `kAll` takes the place of the list's first entry, which mid(1) drops. With an empty list
        // the box still offers `kAll`.
        RzComboBox8->addItems(QStringList{kAll} + m_lists.DopTarifList.mid(1));
        RzComboBox8->setCurrentIndex(0);
    }
    // The first entry depends on the kind: "ВСЕ" for SZV-3, "ИСХОДНЫЕ" for SZV-1.
    RzComboBox6->setCurrentIndex(0);
    return {m_lists.years, m_lists.chosenYear};
}

// Stops at the first field that fails, so the user gets one refusal at a time.
bool Szv13ExportWindow::checkFields()
{
    if (!checkCommonFields())
        return false;
    if (RzComboBox4->currentText().isEmpty())
        return refuse(u"Категория\rдолжна быть указана."_s, RzComboBox4);
    if (RzComboBox8 && RzComboBox8->currentText().isEmpty())
        return refuse(u"Дополнительный тариф\rдолжен быть указан."_s, RzComboBox8);
    if (RzComboBox6->currentText().isEmpty())
        return refuse(u"Тип сведений\rдолжен быть указан."_s, RzComboBox6);
    return true;
}

Szv13Selection Szv13ExportWindow::selection() const
{
    Szv13Selection s;
    s.forms = m_kind;
    s.year = RzComboBox3->currentText().toInt();
    s.quarter = heldInRange(*RzSpinEdit3);
    s.category = RzComboBox4->currentText();
    if (RzComboBox8)
        s.extraTariff = RzComboBox8->currentText();
    // The "ВСЕ" entry has its own text as code, so it reaches formConditions as `kAll` and adds no
    // condition there.
    s.kind = RzComboBox6->code();
    s.departments = chosenDepartments();
    s.onlyMarked = onlyMarked();
    s.order = order();
    return s;
}

Export1996Settings Szv13ExportWindow::settings() const
{
    Export1996Settings settings = commonSettings();
    settings.kvartal = heldInRange(*RzSpinEdit3);
    settings.kategor = RzComboBox4->currentText();
    // For SZV-1 `dopTarif` stays as commonSettings() gave it.
    if (RzComboBox8)
        settings.dopTarif = RzComboBox8->currentText();
    // SZV-1 keeps the kind as shown, SZV-3 its code.
    settings.tipSved = szv3() ? RzComboBox6->code() : RzComboBox6->currentText();
    return settings;
}

void Szv13ExportWindow::RzBitBtn2Click()
{
    if (!checkFields())
        return;
    // Taken once, so that reading, the check for repeated persons and the forming of packets all
    // use the same values. Both steps below capture these locals by reference and must therefore
    // run before this method returns.
    const Szv13Selection chosen = selection();
    const Szv13Packing packing{chosen.year, chosen.quarter, heldInRange(*RzSpinEdit1), heldInRange(*RzSpinEdit2)};
    runForming(
        [&] {
            // The earlier set goes first: after a refusal `m_forms` stays empty and printing finds
            // nothing to print.
            m_forms.reset();
            Szv13FormSet forms = Szv13FormSet::read(programContext().databasePath(), chosen);
            if (const std::optional<QString> twice = personsTwiceInSzv13Packets(forms, m_lists, packing)) {
                warn(*twice);
                return Selected::Refused;
            }
            // Kept only once the check has passed, so a refused forming leaves the earlier
            // settings as they were.
            keepSettings(settings(), szv3() ? u"Szv3_vygr"_s : u"szv1_vygr"_s);
            m_forms = std::move(forms);
            return Selected::Forms;
        },
        [&](WorkTables& tables, const std::function<void()>& formTaken) {
            // Dereferences `m_forms`, so this step may run only after the first one has returned
            // Selected::Forms.
            formSzv13Packets(*m_forms, m_lists, packing, tables, formTaken);
        });
}

void Szv13ExportWindow::RzBitBtn7Click()
{
    // The forms are those of the last forming, while the long service units, category names and
    // period names are read from the database when the source is made.
    writeFormedPackets([this](const TPacketFile& writer, WorkTables& tables, const QDate& date,
                              std::optional<DbfDataset::Bookmark> current) {
        const QString base = programContext().databasePath();
        return std::make_unique<Szv13PacketSource>(writer, tables, *m_forms, readLongServiceUnits(base),
                                                   readCategoryNames(base, m_kind), PeriodNames::read(base, m_kind),
                                                   date, current);
    });
}

void Szv13ExportWindow::RzBitBtn8Click()
{
    // Without formed forms the click ends silently.
    if (!m_forms)
        return;
    Szv13PrintSource source(*m_forms, programContext().databasePath());
    printFormedPackets(szv13PrintKind(m_kind), source, QString::number(heldInRange(*RzSpinEdit3)));
}

} // namespace vorn

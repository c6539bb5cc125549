/*
 * Configures the shared export window for the SZV-6 forms and rebuilds the ADV-6-2 inventory from
 * the packets the user picks, going through a WorkTables object of its own.
 */
#include "export2010/V_szv6.h"

#include "export2010/Adv62Inventory.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QComboBox>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace vorn {

TfV_szv6::TfV_szv6(QWidget* parent)
    : FormExportWindow(parent, u"Выгрузка индивидуальных сведений СЗВ-6"_s, FormTable::Szv6)
{
    setObjectName(u"fV_szv6"_s);
}

void TfV_szv6::RzBitBtn9Click()
{
    postWorkTables();
    const PacketChoice choice = dialogs().choosePackets(u"Какие пачки включать в АДВ-6-2?"_s);
    TPacketFile packetFiles = packetFile();
    if (!packetFiles.checkFileNameKeys())
        return;
    const Adv62Rebuild rebuild{choice, currentPacket(), adv62First(), RzComboBox3->currentText().toInt(),
                               Period->currentText().toInt()};
    bool rebuilt = false;
    {
        // Locals go in reverse order: tables first, then closed, and setBusy(false) last, even
        // when the rebuild throws. The warning below therefore appears once the window is idle
        // again.
        setBusy(true);
        const auto idle = qScopeGuard([this] { setBusy(false); });
        const ClosedWorkTables closed(*this);
        WorkTables tables(programContext().databasePath());
        rebuilt = rebuildAdv62(tables, rebuild, packetFileNames(packetFiles, RzComboBox3->currentText()));
    }
    if (!rebuilt)
        warn(u"Не указаны пачки для\rформирования АДВ-6-2!"_s);
}

} // namespace vorn

#pragma once

#include "export1996/Export1996Lists.h"
#include "export1996/PacketPrint1996.h"
#include "export1996/SzvKRecords.h"
#include "export2010/ExportWindow.h"

#include <optional>

class QComboBox;

namespace vorn {

class CodeComboBox;

// "Выгрузка сведений о стаже СЗВ-К": forms the packets of the SZV-K records of a kind of
// information, of one territorial code or all, and writes them as packet files under the
// year of the formation date.
class TfV_szvk : public ExportWindow {
    Q_OBJECT

public:
    explicit TfV_szvk(QWidget* parent);

    void RzBitBtn2Click() override; // "Выгрузить"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn8Click() override; // "Печать пачек", one preview a packet

protected:
    void RzBitBtn9Click() override; // "Этикетка Опись Список", one preview for all packets
    Years showLists() override;
    // The window has no year list: the packets are filed under the formation date's year.
    QString yearText() const override;

private:
    bool checkFields();
    SzvKSelection selection() const;
    PacketPrint1996 packetPrint(const PacketPrintKind& kind, PrintSource& source) const;
    // The print's choice, then the chosen packets in a preview each or all in one.
    enum class Previews { EachPacket, Together };
    void printChosenPackets(const PacketPrintKind& kind, Previews previews);

    Export1996Lists m_lists;
    // The records of the last forming, which its packets are written from.
    std::optional<SzvKRecords> m_records;

    // "Тип сведений:" and "Территор.условия:" (named RzComboBox3; the frame's year list, which
    // bears that name in the other windows, stays null here).
    CodeComboBox* RzComboBox6;
    QComboBox* m_territorial;
};

} // namespace vorn

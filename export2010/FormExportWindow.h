#pragma once

#include "export2010/ExportLists.h"
#include "export2010/ExportWindow.h"
#include "export2010/Szv6FormSet.h"
#include "export2010/Szv6Forming.h"

#include <optional>

class QComboBox;

namespace vorn {

class CodeComboBox;

// An export window of the individual forms from 2010, SZV-6 or SPV-1: forms the packets of the
// forms of a year and period into the work tables, writes them as packet files and prints
// them.
class FormExportWindow : public ExportWindow {
    Q_OBJECT

public:
    void RzBitBtn2Click() override; // "Сформировать пачки"
    void RzBitBtn7Click() override; // "Запись пачек в файлы"
    void RzBitBtn8Click() override; // "Печать пачек всех документов"
    void RzComboBox3Change() override; // the year changed: its reporting periods

protected:
    FormExportWindow(QWidget* parent, const QString& title, FormTable table);

    Years showLists() override;

    // [Memory] Adv62_first: the inventory ADV-6-2 of an SZV-6 forming takes the first number.
    bool adv62First() const;

    // "Отчетный период:", "Категория:", "Тип сведений:".
    QComboBox* Period;
    QComboBox* RzComboBox4;
    CodeComboBox* RzComboBox6;

private:
    bool checkFields();
    // Forms the packets of the forms chosen into the work tables, the last forming's gone. When
    // they would name a person twice in a packet it forms none and keeps no forms, and gives the
    // message that refuses them; else nothing.
    QString formPackets(const Szv6Selection& chosen, const Szv6Packing& packing, const PacketFileNames& fileNameOf);
    Szv6Selection selection() const;
    FormOrder order() const; // of "Сортировка по:"

    FormTable m_table;
    ExportLists m_lists;
    // The forms of the last forming, which its packets are written from.
    std::optional<Szv6FormSet> m_forms;
};

} // namespace vorn

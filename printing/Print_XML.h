#pragma once

#include "platform/report/Report.h"
#include "platform/report/UserDataset.h"
#include "platform/ui/WorkingWindow.h"
#include "printing/AdvPrint.h"
#include "printing/AdvRecords.h"
#include "printing/CalculationRecords.h"
#include "printing/DsvPrint.h"
#include "printing/SheetPrint.h"
#include "printing/SheetRecords.h"
#include "printing/Szv6Records.h"
#include "printing/SzvKPrint.h"
#include "printing/Szv3Print.h"
#include "printing/Szv4Print.h"
#include "printing/Szv6Print.h"
#include "printing/PacketEnvelope.h"
#include "printing/ReadingWarnings.h"
#include "printing/Rsv1Print.h"
#include "printing/Rsv2Print.h"
#include "printing/Rv3Print.h"

#include <QList>

class QLabel;
class QLineEdit;

namespace vorn {
class BusyPanel;
class Button;
class LineEdit;
} // namespace vorn

// "Печать пачек XML": any packet file of the fund printed from the file alone. The chosen
// file's envelope is shown; "Печать пачки" hands the packet to the reader of its document
// type, which prints its documents, list, inventory and label in one preview. The eight
// signer texts go onto the forms as typed and are kept only by "Выход".
class TfPrint_XML : public vorn::WorkingWindow
{
    Q_OBJECT

public:
    explicit TfPrint_XML(QWidget* parent);
    ~TfPrint_XML() override;

    QLineEdit* RzButtonEdit1 = nullptr; // the chosen file, filled only through its button
    vorn::Button* RzButtonEdit1Button = nullptr;
    QLabel* RzLabel8 = nullptr;  // document type
    QLabel* RzLabel13 = nullptr; // document count
    QLabel* RzLabel10 = nullptr; // format version
    QLabel* RzLabel18 = nullptr; // registration number
    QLabel* RzLabel20 = nullptr; // organisation name
    QLabel* RzLabel26 = nullptr; // INN
    QLabel* RzLabel27 = nullptr; // KPP
    QLabel* RzLabel30 = nullptr; // short name
    QLabel* RzLabel2 = nullptr;  // file date
    QLabel* RzLabel6 = nullptr;  // file time
    vorn::LineEdit* RzEdit10 = nullptr;
    vorn::LineEdit* RzEdit11 = nullptr;
    vorn::LineEdit* RzEdit5 = nullptr;
    vorn::LineEdit* RzEdit6 = nullptr;
    vorn::LineEdit* RzEdit1 = nullptr;
    vorn::LineEdit* RzEdit2 = nullptr;
    vorn::LineEdit* RzEdit3 = nullptr;
    vorn::LineEdit* RzEdit4 = nullptr;
    vorn::Button* RzBitBtn2 = nullptr;  // "Печать пачки"
    vorn::Button* RzBitBtn11 = nullptr; // "Просмотр пачки в XML"
    vorn::Button* RzBitBtn1 = nullptr;  // "Выход"
    vorn::BusyPanel* RzPanel2 = nullptr;

    // The loaded packet: empty before the first good load and after a failed one.
    vorn::XmlDocument PacketDocument;
    vorn::TPacketHeader PacketHeader;

    // The records of the last run of each reader.
    QList<vorn::TDsv1> Dsv1Records;
    vorn::TDsv3 Dsv3Register;
    QList<vorn::TDsv3zl> Dsv3Persons;

    vorn::Report frxReport1;
    vorn::UserDataset UserData; // the counted rows of the lists of persons and the ADV forms

    vorn::PeriodLists Periods; // MainPeriods and ExtraPeriods of the readers of service periods
    vorn::AdvLists Adv;
    vorn::Szv6Lists Szv6{Periods};
    vorn::SzvKLists SzvK{Periods};
    vorn::SheetLists Sheets;
    vorn::CalculationLists Calculations;
    vorn::Szv4Print Szv4Forms{Periods, UserData};
    vorn::Szv3Print Szv3Forms{Periods, UserData};
    vorn::SzvKPrint SzvKForms{SzvK, Periods, UserData};
    vorn::Szv6Print Szv6Forms{Szv6, Periods};
    vorn::AdvPrint AdvForms{Adv};
    vorn::SheetPrint SheetForms{Szv6, Sheets};
    vorn::Rsv1Print Rsv1Form{Calculations};
    vorn::Rsv2Print Rsv2Form{Calculations};
    vorn::Rv3Print Rv3Form{Calculations};

    void RzButtonEdit1ButtonClick();
    void RzBitBtn2Click();
    void RzBitBtn11Click();
    void RzBitBtn1Click();

    // The type readers.
    void DSV1();
    void DSV3();
    void Szv4(int kind);
    void SZV3();
    void SZV1();
    void SZVK();
    void SZV6();
    void Adv1();
    void Adv2();
    void Adv3();
    void Adv8();
    void ADV62();
    void Adv10();
    void Adv11();
    void RSV1();
    void RSV1v2();
    void RSV2();
    void RSV2v2();
    void RSV3();
    void RSV3v2();

    std::optional<QVariant> frxReport1GetValueDSV1(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueSpisDsv1(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueDSV3(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueSpisDSV3(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueADV1(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueADV2(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueADV3(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueADV8(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueSpisSpv1(const QString& VarName) const;
    std::optional<QVariant> frxReport1GetValueSpisSzvK(const QString& VarName) const;

protected:
    void formShow() override;

private:
    struct SignerEdit {
        vorn::LineEdit* edit;
        QString key;
    };
    using Reader = void (*)(TfPrint_XML&);

    void placeHeaderBox(QWidget* panel);
    void placeSignersBox(QWidget* panel);
    void showHeader();
    // The reader of the document type, null for a type not printed.
    Reader readerOf(const QString& docType) const;
    void setPrinting(bool printing);

    // A reader whose warnings wait in m_warnings until the reading ends.
    vorn::PacketReader packetReader();
    vorn::PrintRun printRun(int packetNumber, int documents) const;
    vorn::PrintSigners signers() const;
    vorn::TemplateSequence templateSequence();
    void printOldForms(vorn::Szv3Kind kind);
    template <class Calculation>
    void printCalculation(Calculation& calculation, vorn::CalculationLayout layout);
    void printPersonDocuments(vorn::AdvKind kind, const vorn::VariableHandler& handler);
    // A sheet: its reading gives the packet number, `documents` then counts what it read.
    void printSheet(int (vorn::SheetPrint::*read)(const vorn::PacketReader&),
                    void (vorn::SheetPrint::*print)(vorn::TemplateSequence&, const vorn::PrintRun&),
                    const std::function<int()>& documents);
    // Prepares the run's templates into frxReport1 and shows the preview.
    void print(const QList<vorn::TemplateStep>& steps);
    // The warnings of the reading in one box, before the preview or the message that stopped it.
    void tellWarnings();
    void preview();

    QList<SignerEdit> m_signerEdits; // in the order they are saved
    vorn::ReadingWarnings m_warnings;
};

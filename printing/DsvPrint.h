#pragma once

#include "printing/PacketReader.h"
#include "printing/PrintTemplates.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vorn {

// One DSV-1 application of a packet.
struct TDsv1 {
    QString family; // 35
    QString name;   // 30
    QString father; // 35
    QString snils;  // 14
    QString certifier; // 20, not printed
    QString pfr;       // 50
    QString adres;     // composed on one line
    QDateTime d_zay;   // invalid when not read
};

// The register of a DSV-3 packet.
struct TDsv3 {
    QDate d_reestr;
    double sum1 = 0;
    double sum2 = 0;
    QString nom_pl; // 20
    QDate d_pl;     // the order's date, the one its form prints
    QDate d_isp;    // the execution date
};

// One person of a DSV-3 register.
struct TDsv3zl {
    QString family;
    QString name;
    QString father;
    QString snils;
    double sum1zl = 0;
    double sum2zl = 0;
};

// Empties the list and reads every application of the packet into it, in packet order; gives
// the packet number. A missing or misnamed document ends the reading (ReadingStopped).
int readDsv1(const PacketReader& reader, QList<TDsv1>& records);
// The register and its persons, and the packet number; a bad date or sum is warned and the
// reading goes on.
int readDsv3(const PacketReader& reader, TDsv3& register_, QList<TDsv3zl>& persons);

// `АдресМестаЖительства` on one line: "101000, МОСКВА Г, ТВЕРСКАЯ УЛ, Д.1, КВ.3".
QString dsv1Address(const XmlNode& block);

// The variables the templates ask of the current record; nothing for a name not theirs.
std::optional<QVariant> dsv1Value(const TDsv1& record, const QString& name);
std::optional<QVariant> dsv3Value(const TDsv3& register_, const TDsv3zl* person, const QString& name);

// The templates of a run in their order: the form, the list, the inventory (DSV-1) and the label.
QList<TemplateStep> dsv1Templates(const PrintRun& run, VariableHandler form, VariableHandler list);
QList<TemplateStep> dsv3Templates(const PrintRun& run, VariableHandler form, VariableHandler list);

} // namespace vorn

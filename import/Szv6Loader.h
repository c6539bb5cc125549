#pragma once

#include "import/FormLoader.h"

#include <QDate>
#include <optional>

namespace vorn {

// The individual information from 2010 ("СВЕДЕНИЯ_О_СТРАХОВЫХ_ВЗНОСАХ_И_СТРАХОВОМ_СТАЖЕ_ЗЛ"):
// SZV-6-1 and SZV-6-2 forms into szv6.dbf, SPV-1 forms into spv.dbf, each with its work
// periods and their preferential rows. The first form kind of the packet decides the tables
// of every document. A form is the person's of a year, a quarter and a kind of information.
class Szv6Loader final : public FormLoader {
public:
    explicit Szv6Loader(const ImportRun& run);

private:
    Szv6Loader(const ImportRun& run, const std::optional<QString>& packetKind);
    // The packet's first form kind is SPV-1: the tables and fields of SPV-1 forms.
    bool spv() const;

    // The document as read, before anything is written; a date it does not give stays blank.
    struct Form {
        QString kind; // its own `ВидФормы`
        PersonRow person;
        int period = 0;
        int kvartal = 0;
        int periodk = 0;
        int kvartalk = 0;
        QString kateg;
        QString tip_sved;
        double strah = 0;
        double nakop = 0;
        double str_upl = 0;
        double nak_upl = 0;
        QDate d_sostav;
        QDate d_zapol;
    };

    void openTables() override;
    void read(const XmlNode& document) override;
    bool findExisting() override;
    QString loadedLine() const override;
    QString skippedLine() const override;

    void readPeriods(const XmlNode& document);
    void readPreferentialRows(const XmlNode& period, const TPeriodRow& main);
    void readPreferentialRow(const XmlNode& row, TPeriodRow& line);
    void writeForm(bool replacing) override;

    std::optional<QString> m_packetKind; // the first `ВидФормы` of the packet, when it has one
    Form m_form;
    int m_lastPeriodId = 0;
    std::optional<QString> m_lastTerritory;
    std::optional<double> m_lastCoefficient;
};

} // namespace vorn

#pragma once

#include "import/FormLoader.h"

#include <QDate>
#include <array>

namespace vorn {

// The older individual information into its forms: SZV-3 of 2001 ("СТАРЫЕ_ИС_СЗВ-3") into
// szv3.dbf, SZV-1 of 1996–2000 ("СТАРЫЕ_ИС_СЗВ-1") into szv1.dbf, each with its monthly
// earnings and its lines. A form is the person's of a year, a quarter and a kind of
// information.
class Szv13Loader final : public FormLoader {
public:
    enum class Kind { Szv3, Szv1 };

    Szv13Loader(const ImportRun& run, Kind kind);

private:
    // The document as read, before anything is written; a date it does not give stays blank.
    struct Form {
        PersonRow person;
        int period = 0;
        int kvartal = 0;
        QDate d_zapol;
        QDate d_dog;
        QString kateg;
        QString secondTariff; // doptarif of SZV-3, kateg_n of SZV-1
        QString tip_sved;
        QString money;
        QString num_dog;
        QString vid_vipl;
        double dohod = 0;
        double strah = 0;
        double strah2 = 0;
        double sum = 0;
        double netr = 0;
        std::array<double, 12> sums{};
        std::array<double, 12> sickLeave{};
    };

    void read(const XmlNode& document) override;
    bool findExisting() override;
    QString loadedLine() const override;
    QString skippedLine() const override;

    void readHeader(const XmlNode& document);
    void readPeriod(const XmlNode& document);
    void readEarnings(const XmlNode& document);
    void readEarningsRow(const XmlNode& row);
    void writeForm(bool replacing) override;

    Kind m_kind;
    Form m_form;
};

} // namespace vorn

#pragma once

#include "import/FormLoader.h"

#include <QDate>

namespace vorn {

// The SZV-4 forms of 2002–2009 ("ИС_СЗВ-4-1", "ИС_СЗВ-4-2") into szv4.dbf with their lines.
// A form is the person's of a year and a kind of information; of those, the last in the
// order of the tag with the same kind of correction is the one the option adds beside,
// replaces or keeps.
class Szv4Loader final : public FormLoader {
public:
    // `kind`: 1 or 2, the form's kind (SZV-4-1 or SZV-4-2) as the packet's type names it,
    // whatever its lines carry: the form is formed into a packet of the same type again.
    Szv4Loader(const ImportRun& run, int kind);

private:
    // The document as read, before anything is written; a date it does not give stays blank.
    struct Form {
        PersonRow person;
        int period = 0;
        QString kateg;
        QString doptarif;
        QString tip_sved;
        QString vid_kor;
        double strah = 0;
        double nakop = 0;
        double dop = 0;
        double podr_str = 0;
        double podr_nak = 0;
        int netr_mes = 0;
        int netr_day = 0;
        int otp_mes = 0;
        int otp_day = 0;
        QDate d_zapol;
    };

    void read(const XmlNode& document) override;
    bool findExisting() override;
    QString loadedLine() const override;
    QString skippedLine() const override;

    void readPerson(const XmlNode& document);
    void readSums(const XmlNode& document);
    void writeForm(bool replacing) override;

    int m_kind;
    Form m_form;
};

} // namespace vorn

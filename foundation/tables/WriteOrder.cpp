#include "foundation/tables/WriteOrder.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vorn {
namespace {

struct Ranked {
    QStringView fileName;
    int rank;
};

constexpr int kCounters = 0;
constexpr int kCodes = 1;          // kod: the highest plus one
constexpr int kOrganisations = 2;  // num_org: the highest plus one
constexpr int kMainPeriods = 3;    // num_doc2: the highest plus one; found through num_doc or num_org
constexpr int kDetails = 4;        // found through a main period row, an organisation or a document
constexpr int kDocuments = 5;      // forms, calculations, applications: found through the person
constexpr int kQuestionnaires = 6;
constexpr int kPersons = 7;

constexpr std::array kRanks{
    Ranked{u"num.dbf", kCounters},
    Ranked{u"otdel.dbf", kCodes},
    Ranked{u"dolgn.dbf", kCodes},
    Ranked{u"organiz.dbf", kCodes},
    Ranked{u"dolgn_k.dbf", kCodes},
    Ranked{u"szvk_org.dbf", kOrganisations},
    Ranked{u"szv1s.dbf", kMainPeriods},
    Ranked{u"szv3s.dbf", kMainPeriods},
    Ranked{u"szv4s.dbf", kMainPeriods},
    Ranked{u"szv6s.dbf", kMainPeriods},
    Ranked{u"szvks.dbf", kMainPeriods},
    Ranked{u"spvs.dbf", kMainPeriods},
    Ranked{u"szv1l.dbf", kDetails},
    Ranked{u"szv3l.dbf", kDetails},
    Ranked{u"szv4l.dbf", kDetails},
    Ranked{u"szv6l.dbf", kDetails},
    Ranked{u"szvkl.dbf", kDetails},
    Ranked{u"spvl.dbf", kDetails},
    Ranked{u"szvk_st.dbf", kDetails},
    Ranked{u"rsv1zl.dbf", kDetails},
    Ranked{u"rsv1ras.dbf", kDetails},
    Ranked{u"rsv2p.dbf", kDetails},
    Ranked{u"rsv2zl.dbf", kDetails},
    Ranked{u"dsv3zl.dbf", kDetails},
    Ranked{u"vygr_s.dbf", kDetails},
    Ranked{u"anket.dbf", kQuestionnaires},
    Ranked{u"spisok.dbf", kPersons},
};

} // namespace

int writeRank(QStringView tableFileName)
{
    for (const Ranked& ranked : kRanks) {
        if (tableFileName.compare(ranked.fileName, Qt::CaseInsensitive) == 0)
            return ranked.rank;
    }
    return kDocuments;
}

} // namespace vorn

/*
 * Describes the SZV-6 list window to its base class through one set of options, registers the
 * editor for its forms, and picks the print template of the current form from its type and a
 * program setting.
 */
#include "forms2010/Szv6.h"

#include "forms2010/Szv6_red.h"

#include "platform/ini/IniFile.h"
#include "foundation/context/ProgramContext.h"

using namespace Qt::StringLiterals;
using namespace vorn;

TfSzv6::TfSzv6(QWidget* parent)
    : Forms2010Window(parent, {.windowName = u"fSzv6"_s, .title = u"Индивидуальные сведения СЗВ-6"_s,
                               .kind = u"szv6"_s, .formsDataset = u"Dbf_Szv6"_s, .counter = u"num_Szv6"_s,
                               .formName = u"СЗВ-6"_s, .yearGroup = 4,
                               .formColumns = formColumns(u"Сведения СЗВ-6"_s, true)})
    , Dbf_Szv6(formsTable)
{
    setFormEditor<TfSzv6_red>();
}

void TfSzv6::printCurrentForm()
{
    if (Dbf_Szv6->asInteger(u"tip_szv"_s) == 1) {
        printForm(u"Szv-6-1.fr3"_s, true);
        return;
    }
    // Every type other than 1 reaches this line, not just type 2.
    const bool signedOnEveryPage = programContext().programIni().readBool(u"Memory"_s, u"Szv62p"_s, true);
    printForm(signedOnEveryPage ? u"Szv-6-2p.fr3"_s : u"Szv-6-2.fr3"_s, false);
}

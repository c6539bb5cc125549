#pragma once

#include "platform/dbf/DbfTable.h"
#include "tests/refbooks/KladrFixture.h"
#include "tests/support/shell/TestBase.h"
#include "tests/support/ui/UiHarness.h"

#include <QList>
#include <QStringList>

namespace vorn::test {

// What the editors of a person's data consult, written afresh: four kinds of identity
// documents (of groups A and B, and two of neither), the dictionaries holding only ПЕТР,
// ПЕТРОВИЧ and ТУЛА, and the address classifier of two regions.
inline void fillPersonDictionaries(const testing::TestBase& base)
{
    for (const QString& table : {QStringLiteral("udl.dbf"), QStringLiteral("s_name.dbf"), QStringLiteral("s_father.dbf"),
                                 QStringLiteral("m_punkt.dbf"), QStringLiteral("m_rayon.dbf"),
                                 QStringLiteral("m_region.dbf")}) {
        DbfTable t;
        t.open(base.databasePath(), table);
        t.zap();
    }
    base.fill(QStringLiteral("udl.dbf"), {QStringLiteral("kod"), QStringLiteral("kod_pfr"), QStringLiteral("name")},
              {{1, QStringLiteral("ПАСПОРТ"), QStringLiteral("ПАСПОРТ ГРАЖДАНИНА СССР")},
               {2, QStringLiteral("ВОЕННЫЙ БИЛЕТ"), QStringLiteral("ВОЕННЫЙ БИЛЕТ")},
               {3, QStringLiteral("ВИД НА ЖИТЕЛЬ"), QStringLiteral("ВИД НА ЖИТЕЛЬСТВО")},
               {4, QStringLiteral("ПРОПУСК"), QStringLiteral("ПРОПУСК НА ЗАВОД")}});
    base.fill(QStringLiteral("s_name.dbf"), {QStringLiteral("name")}, {{QStringLiteral("ПЕТР")}});
    base.fill(QStringLiteral("s_father.dbf"), {QStringLiteral("name")}, {{QStringLiteral("ПЕТРОВИЧ")}});
    base.fill(QStringLiteral("m_punkt.dbf"), {QStringLiteral("name")}, {{QStringLiteral("ТУЛА")}});
    testing::importSample(base, {"02", "77"});
}

// "Сохранить" (RzBitBtn2) of an editor, the boxes it shows answered as given; their texts.
inline QStringList clickSave(testing::UiHarness& ui, QWidget* editor, const QList<int>& answers = {})
{
    ui.boxes().forgetShown();
    for (int a : answers)
        ui.boxes().push(a);
    testing::UiHarness::click(editor, QStringLiteral("RzBitBtn2"));
    testing::UiHarness::settle();
    return ui.boxes().texts();
}

} // namespace vorn::test

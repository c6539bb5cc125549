#include "persons/IdentityDocumentPage.h"

#include "persons/QuestionnaireRules.h"
#include "platform/data/DbfDataset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/WorkingWindow.h"
#include "refbooks/Udl.h"
#include "foundation/kit/BaseTables.h"
#include "foundation/kit/Picking.h"
#include "foundation/kit/Placing.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace vorn {

IdentityDocumentPage::IdentityDocumentPage(WorkingWindow& editor, QWidget* page)
    : QObject(page)
    , m_fields(&editor)
{
    placeLabel(page, u"Тип документа:"_s, QRect(10, 10, 120, 22));
    Combo_udl = placeList(page, u"Combo_udl"_s, QRect(130, 10, 160, 22));
    connectHandler(placeGlyphButton(page, u"RzRapidFireButton3"_s, u"..."_s, u"Выбор из справочника"_s,
                                    QRect(292, 10, 22, 22)),
                   &QPushButton::clicked, this, [&editor] { openPicker<TfUdl>(&editor); });
    connectHandler(placeGlyphButton(page, u"RzRapidFireButton4"_s, u"X"_s, u"Очистить поле"_s, QRect(316, 10, 22, 22)),
                   &QPushButton::clicked, this, [this] {
                       Combo_udl->setCurrentIndex(-1);
                       Combo_udlChange();
                   });
    connectHandler(Combo_udl, &QComboBox::activated, this, &IdentityDocumentPage::Combo_udlChange);
    editor.registerHandler(u"Combo_udlChange"_s, [this](QObject*) { Combo_udlChange(); });
    placeLabel(page, u"Наименование:"_s, QRect(10, 40, 120, 22));
    Edit6 = placeTextEdit(page, u"Edit6"_s, 80, QRect(130, 40, 640, 22));
    placeLabel(page, u"Серия:"_s, QRect(10, 70, 120, 22));
    Edit7 = placeTextEdit(page, u"Edit7"_s, 8, QRect(130, 70, 80, 22));
    placeLabel(page, u"--"_s, QRect(214, 70, 16, 22));
    Edit8 = placeTextEdit(page, u"Edit8"_s, 8, QRect(230, 70, 80, 22));
    placeLabel(page, u"Номер:"_s, QRect(330, 70, 60, 22));
    Nomer = placeTextEdit(page, u"Nomer"_s, 8, QRect(390, 70, 100, 22));
    placeLabel(page, u"Дата выдачи:"_s, QRect(10, 100, 120, 22));
    DBDateTimeEditEh2 = new DateEdit(u"DBDateTimeEditEh2"_s, page);
    DBDateTimeEditEh2->setGeometry(130, 100, 90, 22);
    placeLabel(page, u"Кем выдан:"_s, QRect(10, 130, 120, 22));
    Edit10 = placeTextEdit(page, u"Edit10"_s, 80, QRect(130, 130, 640, 22));
    for (QWidget* w : std::initializer_list<QWidget*>{Combo_udl, Edit6, Edit7, Edit8, Nomer})
        moveFocusOnEnter(w);
    connectHandler(DBDateTimeEditEh2, &QLineEdit::returnPressed, this, [this] { Edit10->setFocus(); });

    for (const auto& [control, field] :
         {std::pair<QWidget*, QString>{Combo_udl, u"tip_dok"_s}, {Edit6, u"naimen_dok"_s}, {Edit7, u"ser1"_s},
          {Edit8, u"ser2"_s}, {Nomer, u"nomer"_s}, {DBDateTimeEditEh2, u"d_vid"_s}, {Edit10, u"kem_vid"_s}})
        m_fields.bind(control, field);
}

void IdentityDocumentPage::loadKinds()
{
    DbfDataset udl;
    openBaseTable(udl, u"udl.dbf"_s, u"kod_pfr"_s);
    QStringList kinds;
    m_names.clear();
    for (; !udl.eof(); udl.next()) {
        kinds << udl.asString(u"kod_pfr"_s);
        m_names << udl.asString(u"name"_s);
    }
    setItems(Combo_udl, kinds);
}

void IdentityDocumentPage::clear()
{
    m_fields.clear();
    applyKindLocks();
}

void IdentityDocumentPage::load(const Dataset& row)
{
    m_fields.load(row);
    if (Nomer->text().isEmpty())
        Nomer->setText(u"0"_s);
    applyKindLocks();
}

void IdentityDocumentPage::store(Dataset& row) const
{
    m_fields.store(row);
    if (Nomer->text().isEmpty())
        row.setValue(u"nomer"_s, u"0"_s);
}

void IdentityDocumentPage::Combo_udlChange()
{
    const int chosen = Combo_udl->currentIndex();
    Edit6->setText(chosen >= 0 ? m_names.value(chosen) : QString());
    applyKindLocks();
}

void IdentityDocumentPage::applyKindLocks()
{
    const DocumentType type = documentType(Combo_udl->currentText());
    if (type.firstSeriesLocked)
        Edit7->clear();
    Edit7->setEnabled(!type.firstSeriesLocked);
    Edit6->setEnabled(!type.known);
}

std::optional<IdentityDocumentPage::Refusal> IdentityDocumentPage::refusal(bool kindRequired) const
{
    const QString kind = Combo_udl->currentText();
    if (kind.isEmpty()) {
        if (kindRequired)
            return Refusal{u"Тип документа должн быть указан."_s, Combo_udl};
        return std::nullopt;
    }
    if (DBDateTimeEditEh2->isEmpty())
        return Refusal{u"Дата документа должна быть указана."_s, DBDateTimeEditEh2};
    const DocumentType rules = documentType(kind);
    if (rules.firstSeriesRequired && Edit7->text().isEmpty())
        return Refusal{u"Первая часть серии должна быть указана."_s, Edit7};
    if (rules.secondSeriesAndNumberRequired && Edit8->text().isEmpty())
        return Refusal{u"Вторая часть серии должна быть указана."_s, Edit8};
    if (rules.secondSeriesAndNumberRequired && (Nomer->text().isEmpty() || Nomer->text() == u"0"))
        return Refusal{u"Номер должен быть указан."_s, Nomer};
    return std::nullopt;
}

} // namespace vorn

#include "forms1996/Mass_del.h"

#include "forms/FormDeletion.h"
#include "forms1996/Forms1996SelectionBlock.h"
#include "platform/text/Counts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"

#include <QComboBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace vorn;

TfMass_del::TfMass_del(QWidget* parent)
    : MaintenanceWindow(parent, u"fMass_del"_s, u"Удаление форм индивидуальных сведений СЗВ"_s)
    , szv4Block(new Forms1996SelectionBlock(Forms1996Kind::Szv4, u"Удаление форм СЗВ-4"_s,
                                            {u"RzComboBox3"_s, {}, u"RzComboBox4"_s, u"RzComboBox6"_s, u"RzComboBox7"_s},
                                            panel()))
    , szv3Block(new Forms1996SelectionBlock(
          Forms1996Kind::Szv3, u"Удаление форм СЗВ-3"_s,
          {u"RzComboBox5"_s, u"RzSpinEdit3"_s, u"RzComboBox9"_s, u"RzComboBox11"_s, {}, true}, panel()))
    , szv1Block(new Forms1996SelectionBlock(
          Forms1996Kind::Szv1, u"Удаление форм СЗВ-1"_s,
          {u"RzComboBox13"_s, u"RzSpinEdit1"_s, u"RzComboBox14"_s, u"RzComboBox15"_s, {}, false}, panel()))
    , RzPanel2(new ProgressPanel(u"RzPanel2"_s, this))
{
    const QString remove = u"Удалить"_s;
    connectHandler(szv4Block->addButton(u"RzBitBtn2"_s, remove), &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connectHandler(szv3Block->addButton(u"RzBitBtn3"_s, remove), &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connectHandler(szv1Block->addButton(u"RzBitBtn4"_s, remove), &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    for (Forms1996SelectionBlock* block : {szv4Block, szv3Block, szv1Block})
        content()->addWidget(block);
    content()->addStretch();
    addExitButton(u"RzBitBtn1"_s, [this] { RzBitBtn1Click(); });
}

void TfMass_del::formShow()
{
    const QString folder = programContext().databasePath();
    for (Forms1996SelectionBlock* block : {szv4Block, szv3Block, szv1Block})
        block->fill(folder);
}

void TfMass_del::idleChanged(bool idle)
{
    for (Forms1996SelectionBlock* block : {szv4Block, szv3Block, szv1Block})
        block->setEnabled(idle);
    if (idle)
        RzPanel2->finish();
}

void TfMass_del::RzBitBtn1Click()
{
    leave();
}

void TfMass_del::RzBitBtn2Click()
{
    deleteChosen(*szv4Block);
}

void TfMass_del::RzBitBtn3Click()
{
    deleteChosen(*szv3Block);
}

void TfMass_del::RzBitBtn4Click()
{
    deleteChosen(*szv1Block);
}

void TfMass_del::deleteChosen(Forms1996SelectionBlock& block)
{
    if (!block.check())
        return;
    QString question = u"Вы действительно хотите массово\rудалить индивидуальные сведения\rза период "_s
                       + block.yearList->currentText();
    question += block.quarterEdit ? u"г. "_s + block.quarterText() + u"кв.?"_s : u"?"_s;
    if (!confirm(question))
        return;
    const Forms1996Selection selection = block.selection();
    int deleted = 0;
    run([&] {
        RzPanel2->start(u"Идет удаление данных"_s, 0);
        deleted = deleteForms(programContext().databasePath(), tableStemOf(selection.kind),
                              [&](const Dataset& form) { return selection.matches(form); },
                              [this](int done, int total) { RzPanel2->count(done, total); });
        return true;
    });
    if (completed())
        warn(u"Указанные индивидуальные сведения\rудалены из базы данных\rв количестве: %1."_s
                 .arg(counted(deleted, kFormsNoun)));
}

/*
 * Lets the user choose a packet file, then run the checker on it or open it in the XML view. Both
 * actions take the path from the same edit field and do nothing when existingPacketFile gives an
 * empty one. During a check, CheckPacket reports its busy state through a callback, which locks
 * the controls and starts the busy panel.
 */
#include "printing/Verify_XML.h"

#include "export2010/CheckPacket.h"
#include "export2010/XML_edit.h"
#include "foundation/kit/Placing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Panels.h"
#include "printing/PacketFileField.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace vorn;

TfVerify_XML::TfVerify_XML(QWidget* parent)
    : WorkingWindow(parent)
{
    setObjectName(u"fVerify_XML"_s);
    QFrame* panel = placeFrame(this);
    placeHeading(panel, u"Проверка пачек XML"_s, {16, 8, 500, 26});

    const PacketFileField file = placePacketFileField(panel);
    RzButtonEdit1 = file.edit;
    RzButtonEdit1Button = file.button;
    // The edit and its button come from a shared helper, so the window keeps the pointers and
    // connects the click itself.
    connectHandler(RzButtonEdit1Button, &QPushButton::clicked, this, &TfVerify_XML::RzButtonEdit1ButtonClick);

    RzBitBtn3 = placeButton(panel, u"RzBitBtn3"_s, u"Проверить"_s, {16, 466, 180, 30});
    RzBitBtn11 = placeButton(panel, u"RzBitBtn11"_s, u"Просмотр пачки в XML"_s, {206, 466, 230, 30});
    RzBitBtn1 = placeButton(panel, u"RzBitBtn1"_s, u"Выход"_s, {664, 466, 120, 30});
    connectHandler(RzBitBtn3, &QPushButton::clicked, this, &TfVerify_XML::RzBitBtn3Click);
    connectHandler(RzBitBtn11, &QPushButton::clicked, this, &TfVerify_XML::RzBitBtn11Click);
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, &TfVerify_XML::RzBitBtn1Click);

    RzPanel2 = new BusyPanel(u"RzPanel2"_s, this);
}

void TfVerify_XML::RzButtonEdit1ButtonClick()
{
    // An empty result leaves the earlier path in the field, so a choice that yields nothing does
    // not lose it.
    const QString path = choosePacketFile(this);
    if (!path.isEmpty())
        RzButtonEdit1->setText(path);
}

void TfVerify_XML::RzBitBtn3Click()
{
    // The path is looked at again on each click, since the file may have gone after it was chosen.
    const QString path = existingPacketFile(*RzButtonEdit1);
    if (!path.isEmpty())
        CheckPacket(path, this, [this](bool busy) { setChecking(busy); });
}

void TfVerify_XML::RzBitBtn11Click()
{
    const QString path = existingPacketFile(*RzButtonEdit1);
    if (!path.isEmpty())
        TfXML_edit::openOn(this, path);
}

void TfVerify_XML::RzBitBtn1Click()
{
    leave();
}

// Must be called with false after each call with true; otherwise the window stays locked, its exit
// button included.
void TfVerify_XML::setChecking(bool checking)
{
    if (checking)
        RzPanel2->start();
    else
        RzPanel2->finish();
    // The casts give the braced list one element type, which the range loop needs to deduce it.
    for (QWidget* control : {static_cast<QWidget*>(RzBitBtn1), static_cast<QWidget*>(RzBitBtn3),
                             static_cast<QWidget*>(RzBitBtn11), static_cast<QWidget*>(RzButtonEdit1Button)})
        control->setEnabled(!checking);
    RzButtonEdit1->setEnabled(!checking);
}

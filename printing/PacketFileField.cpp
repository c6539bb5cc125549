/*
 * Builds the controls a packet file is picked with, places the label pairs of the envelope box,
 * and holds the two steps around the choice: asking for a file and checking it. The field is
 * read-only for the user, so its text is set by code with the path choosePacketFile returned.
 * existingPacketFile checks that text again at the moment of use, because the file can disappear
 * after it was chosen.
 */
#include "printing/PacketFileField.h"

#include "foundation/boxes/Boxes.h"
#include "foundation/context/ProgramContext.h"
#include "foundation/kit/Placing.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialogs.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vorn {

PacketFileField placePacketFileField(QWidget* panel, const QString& prompt)
{
    placeLabel(panel, prompt, {16, 40, 300, 18})->setObjectName(u"RzLabel4"_s);
    PacketFileField field;
    field.edit = new QLineEdit(panel);
    field.edit->setObjectName(u"RzButtonEdit1"_s);
    field.edit->setReadOnly(true);
    field.edit->setGeometry(16, 60, 736, 24);
    // The button starts at x = 752, exactly where the field ends (16 + 736), so a change of the
    // field's width has to move the button too.
    field.button = placeGlyphButton(panel, u"RzButtonEdit1Button"_s, u"..."_s, u"Выбрать файл"_s, {752, 60, 24, 24});
    return field;
}

void placeEnvelopeCaption(QWidget* box, const QString& caption, const QRect& rect)
{
    placeLabel(box, caption, rect);
}

QLabel* placeEnvelopeValue(QWidget* box, const QString& name, const QRect& rect)
{
    QLabel* label = placeLabel(box, QString(), rect);
    label->setObjectName(name);
    label->setStyleSheet(u"font-weight: bold;"_s);
    return label;
}

QString choosePacketFile(QWidget* parent, PacketDialogStart start)
{
    const QString folder =
        start == PacketDialogStart::PfrFolder ? joinPath(programContext().programPath(), u"PFR"_s) : QString();
    return fileDialogs().openFile(parent, u"Выберите XML-файл ПФР"_s, folder, u"Файлы XML *.xml|*.xml;*.XML"_s);
}

QString existingPacketFile(const QLineEdit& field)
{
    const QString path = field.text();
    // Returning here keeps the user to one box: the particular refusal is shown instead of the
    // general message below.
    if (const QString refusal = irregularFileMessage(path); !refusal.isEmpty()) {
        warn(refusal);
        return {};
    }
    // isFile is false for a path that does not exist and for a folder, so both get the same
    // message as an empty field.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        warn(u"Указанного файла\rне существует!"_s);
        return {};
    }
    return path;
}

} // namespace vorn

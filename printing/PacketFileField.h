#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QRect;
class QWidget;

namespace vorn {

class Button;

// The packet file of the print, check and import windows: the prompt, a field that is filled only
// through its button, and the open dialog over the program's PFR folder.
struct PacketFileField {
    QLineEdit* edit = nullptr;   // RzButtonEdit1
    Button* button = nullptr;    // RzButtonEdit1Button
};

PacketFileField placePacketFileField(QWidget* panel, const QString& prompt = QStringLiteral("Выберите файл пачки XML:"));

// A value of the envelope box: bold, empty until a packet is read.
QLabel* placeEnvelopeValue(QWidget* box, const QString& name, const QRect& rect);

// Where the open dialog starts: in the program's PFR folder, or where the dialog likes.
enum class PacketDialogStart { PfrFolder, Anywhere };
// "Выберите XML-файл ПФР", listing ".xml" and ".XML" names; empty when cancelled.
QString choosePacketFile(QWidget* parent, PacketDialogStart start = PacketDialogStart::PfrFolder);
// The file the field names when it exists; otherwise the user is told and it is empty.
QString existingPacketFile(const QLineEdit& field);

} // namespace vorn

#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace vorn {

class Button;

// The packet file of the print and check windows: the prompt, a field that is filled only
// through its button, and the open dialog over the program's PFR folder.
struct PacketFileField {
    QLineEdit* edit = nullptr;   // RzButtonEdit1
    Button* button = nullptr;    // RzButtonEdit1Button
};

PacketFileField placePacketFileField(QWidget* panel);
// "Выберите XML-файл ПФР", listing ".xml" and ".XML" names; empty when cancelled.
QString choosePacketFile(QWidget* parent);
// The file the field names when it exists; otherwise the user is told and it is empty.
QString existingPacketFile(const QLineEdit& field);

} // namespace vorn

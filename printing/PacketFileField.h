#pragma once

#include <QRect>
#include <QString>
#include <cstddef>

class QLabel;
class QLineEdit;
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

void placeEnvelopeCaption(QWidget* box, const QString& caption, const QRect& rect);
// A value of the envelope box: bold, empty until a packet is read.
QLabel* placeEnvelopeValue(QWidget* box, const QString& name, const QRect& rect);

// A caption of the envelope box and the window's label that shows the value beside it.
template <class Window>
struct EnvelopeLabel {
    const char16_t* caption;
    QLabel* Window::*value;
    const char16_t* name;
    QRect captionAt;
    QRect valueAt;
};

// Places the captions and the window's value labels of the envelope box.
template <class Window, std::size_t N>
void placeEnvelopeLabels(Window& window, QWidget* box, const EnvelopeLabel<Window> (&labels)[N])
{
    for (const EnvelopeLabel<Window>& label : labels) {
        placeEnvelopeCaption(box, QString::fromUtf16(label.caption), label.captionAt);
        window.*label.value = placeEnvelopeValue(box, QString::fromUtf16(label.name), label.valueAt);
    }
}

// Where the open dialog starts: in the program's PFR folder, or where the dialog likes.
enum class PacketDialogStart { PfrFolder, Anywhere };
// "Выберите XML-файл ПФР", listing ".xml" and ".XML" names; empty when cancelled.
QString choosePacketFile(QWidget* parent, PacketDialogStart start = PacketDialogStart::PfrFolder);
// The file the field names when it is a regular file; otherwise the user is told (a pipe, a
// device or a folder by its name) and it is empty.
QString existingPacketFile(const QLineEdit& field);

} // namespace vorn

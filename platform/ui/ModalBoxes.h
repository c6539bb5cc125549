#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace vorn {

// One showing of a modal box, as a responder sees it.
struct BoxRequest {
    QString kind;    // the box's class, e.g. "TfWarning2", or "info" / "error"
    QString text;    // the message as the caller gave it (lines separated by "\r")
    QDialog* box = nullptr; // laid out and ready, not shown
};

// Answers boxes instead of the user: when one is set, every modal box returns what it
// answers and no modal loop runs. Tests set it; the program never does.
using BoxResponder = std::function<int(const BoxRequest&)>;
void setBoxResponder(BoxResponder responder);
bool hasBoxResponder();

// Runs a laid-out box modally (or through the responder) and returns its modal result.
int execBox(QDialog& box, const QString& kind, const QString& text);

// The plain information box with an OK button, and the platform's error box with the text
// of a failure; both modal over the main window.
void showInfo(const QString& text);
void showError(const QString& text);

} // namespace vorn

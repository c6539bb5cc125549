#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace vorn {

// How the platform reaches the program's message boxes. The boxes themselves (TfWarning and
// its kin) belong to the program; every modal box runs through execBox, so that tests can
// answer it, and the platform's own messages go through showMessage, which the program
// routes to its one-button box.

// One showing of a modal box, as a responder sees it.
struct BoxRequest {
    QString kind;    // the box's class, e.g. "TfWarning2"; "message" for the plain box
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

// Shows a message of the platform (a failed edit in a grid, a failed export, an error a
// handler met) in the box the program installed; a plain box until it installs one.
using MessagePresenter = std::function<void(const QString& text)>;
void setMessagePresenter(MessagePresenter presenter);
void showMessage(const QString& text);

// The plain box of the run time: the text and an OK button, no icon ("message" to a responder).
void showPlainMessage(const QString& text);

} // namespace vorn

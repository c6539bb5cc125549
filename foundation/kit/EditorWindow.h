#pragma once

#include "platform/data/RowWrites.h"
#include "platform/ui/WorkingWindow.h"

namespace vorn {

// The base of the editors of documents and persons. A list window opens its editor as a
// child that covers it (openEditor), with EditMode and, for a document, DocNumber; the
// editor reads and writes the list's own datasets (hostDataset).
//
// Saving is all or nothing: a date edit holding no real date is refused first (a wrong date
// is never stored as none), then the checks run in order and the first that fails shows its
// message, opens the page of its control and focuses it, and nothing is written; then
// write() changes the rows through RowWrites, which posts them together or, when a write
// fails, puts every row back (the error goes on to the safety net and the editor stays open
// with everything entered).
//
// An editor implements check() and write(), and discard() when it stores anything before
// the save (periods of a new form, say); its "Сохранить" calls save() and its "Выход"
// calls exit().
class EditorWindow : public WorkingWindow {
    Q_OBJECT

public:
    int EditMode = 0;     // 0: a new document; 1: the one under the host's cursor
    qint64 DocNumber = 0; // the document's number: the counter's for a new one

    static inline const QString saveQuestion = QStringLiteral("Сохранить введенные данные?");

    // "Сохранить": the checks, then the write; closes the editor when it saved.
    bool save();
    // "Выход": with [Memory] Is_DocExit of the program INI on (its default) asks whether to
    // save; "Сохранить" saves, and the editor stays open when a check fails. Otherwise what
    // was entered is dropped and the editor closes.
    void exit();

protected:
    explicit EditorWindow(QWidget* parent);

    // The checks in order; one that fails ends with `return refuse(message, control);`. A
    // check may also ask the user (a doubtful value) and return false on the answer.
    virtual bool check() = 0;
    // Changes the rows: each row is begun with writes.edit() or writes.append() before its
    // fields are set; the base posts them.
    virtual void write(RowWrites& writes) = 0;
    // After the save's rows are posted, before the editor closes: what follows from them.
    virtual void saved() {}
    // Leaving without saving: undoes what the editor stored on its own before the save.
    virtual void discard() {}

    // A failed check: its message in TfWarning, the page holding the control opened and the
    // control focused when it can take the focus. Returns false.
    bool refuse(const QString& message, QWidget* control);

    // The editor holds the keyboard while it covers its list: Tab, Shift+Tab and Enter go
    // round its own controls (Enter moving on from a box to tick too, Tab leaving a table as
    // one stop) and the list's take no focus.
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* focusedControl();

    void finish();
};

// Opens the editor E as a child of the list window host: E covers the list until it closes.
template <class E>
E* openEditor(QWidget* host, int editMode, qint64 docNumber = 0)
{
    E* editor = childWindow<E>(host);
    editor->EditMode = editMode;
    editor->DocNumber = docNumber;
    editor->show();
    return editor;
}

} // namespace vorn

#pragma once

#include <QDialog>

class QLabel;

// "О программе": the program's title, purpose and version, with links to the fund's site
// and to a new mail message.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Shows the box modally over the main window; returns its modal result (1).
    int showModal(const QString& version, const QString& versionDate);

    QLabel* RzLabel2 = nullptr;

protected:
    void reject() override;
};

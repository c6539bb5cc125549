#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

namespace vorn {

// The columns of Qt's own file dialog that its Russian catalogue leaves in English: the type
// of a folder or file, and the date of change, written as the machine's locale writes it.
// Set over the dialog's file system model.
class RussianFileColumns : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;

    static constexpr int typeColumn = 2;
    static constexpr int dateColumn = 3;

    // Sets the columns over Qt's own dialog, the date column wide enough for a whole date and
    // time; the system's dialog is left as it is.
    static void setOver(QFileDialog& dialog);
};

} // namespace vorn

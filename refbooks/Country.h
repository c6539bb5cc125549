#pragma once

#include "refbooks/BookWindow.h"

// "Справочник стран мира": the countries (country.dbf) with their three-digit codes.
class TfCountry : public vorn::BookWindow
{
    Q_OBJECT

public:
    explicit TfCountry(QWidget* parent);

    static const vorn::BookDescription& description();

    // The component of the calling window that "Выбрать" fills with the country's name; the
    // caller sets it before showing the book.
    QString TargetName;

protected:
    void pick() override;
};

/*
 * Sets up a rates window from 2010 on, with a shared description made with the flag false.
 */
#include "refbooks/Kat_pl_tarif5.h"

using namespace Qt::StringLiterals;

TfKat_pl_tarif5::TfKat_pl_tarif5(QWidget* parent)
    : RatesFrom2010Window(parent, description())
{
}

const vorn::BookDescription& TfKat_pl_tarif5::description()
{
    static const vorn::BookDescription book = describe2010(u"fKat_pl_tarif5"_s, false);
    return book;
}

#include "refbooks/Country.h"

#include "platform/data/DbfDataset.h"

using namespace Qt::StringLiterals;
using vorn::BookDescription;

TfCountry::TfCountry(QWidget* parent)
    : BookWindow(parent, description())
{
}

const BookDescription& TfCountry::description()
{
    static const BookDescription book{
        .objectName = u"fCountry"_s,
        .table = u"country.dbf"_s,
        .orderTag = u"name"_s,
        .title = u"Справочник стран мира"_s,
        .heading = u"Введите данные"_s,
        .columns = {{u"code"_s, u"Код"_s, 60}, {u"name"_s, u"Наименование"_s, 560}},
        .inputs = {{.control = u"RzEdit1"_s, .caption = u"Код:"_s, .field = u"code"_s, .maxLength = 3,
                    .allowed = u"0123456789"_s},
                   {.control = u"RzEdit2"_s, .caption = u"Наименование:"_s, .field = u"name"_s, .maxLength = 110,
                    .upperCase = true,
                    .emptyMessage = u"Наименование страны мира\rдолжено быть заполнено."_s}},
        .rowKey = u"kod"_s,
        .newRowValues = {},
        .search = {},
        .unique = {},
        .deleteQuestion = u"Вы действительно хотите\rудалить Территориальное условие?"_s,
        .picks = {},
        .rowColour = {},
    };
    return book;
}

void TfCountry::pick()
{
    vorn::pickRow(*this, *Dbf, u"name"_s, TargetName);
}

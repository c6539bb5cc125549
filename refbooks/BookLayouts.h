#pragma once

#include "refbooks/BookWindow.h"

// The layouts that several reference books share; each book fills in what is its own.
namespace vorn {

// A name book: the row key kod and a name typed in capitals, listed by name; "Выбрать"
// gives the name.
struct NameBook {
    QString objectName;
    QString table;
    QString title;
    QString heading;
    QString column; // the grid's title of the name
    int nameLength = 0;
    QString target;
    QList<std::pair<QString, QVariant>> newRowValues = {};
};

// A dated code book: kod, the fund's code kod_pfr typed in capitals, the name as typed and
// the period of validity d_beg (required) to d_end, listed by code; "Выбрать" gives the code.
// With units, also the unit ei in which the book's periods are measured (required).
struct DatedCodeBook {
    QString objectName;
    QString table;
    QString title;
    int nameLength = 0;
    QString codeMessage;    // the code left empty
    QString deleteQuestion;
    QString target;
    QString handler = {};   // the caller's change handler run after the pick
    bool units = false;
};

// A name dictionary: names typed in capitals, each once as far as the first 20 characters of
// the name tag tell, searched by name; no row key. "Выбрать" gives the name.
struct NameDictionary {
    QString objectName;
    QString table;
    QString title;
    QString deleteQuestion;
    QString target;
};

BookDescription describe(const NameBook& book);
BookDescription describe(const DatedCodeBook& book);
BookDescription describe(const NameDictionary& book);

} // namespace vorn

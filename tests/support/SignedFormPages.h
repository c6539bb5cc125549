#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace vorn::test {

// Expects each line among the lines, showing them all when one is missing.
inline void expectLines(const QStringList& lines, const QStringList& expected)
{
    for (const QString& line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n---\n" << lines.join(u'\n').toStdString();
}

// The lines of a page with their blanks folded: a row of empty boxes leaves none at its end.
inline QStringList foldedLines(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split(u'\n'))
        lines << line.simplified();
    return lines;
}

// The pages of a preview that hold the marker (a form's title).
inline QStringList pagesHolding(const QStringList& preview, const QString& marker)
{
    QStringList pages;
    for (const QString& page : preview) {
        if (page.contains(marker))
            pages << page;
    }
    return pages;
}

// The pages of a print's forms, one form a page: each page holds its own lines (the person,
// the form's own fill date) and the signers' lines, and no page of the preview prints the zero
// date a date not given would once have become.
inline void expectSignedFormPages(const QStringList& preview, const QStringList& formPages,
                                  const QList<QStringList>& ownLines, const QStringList& signerLines)
{
    ASSERT_EQ(formPages.size(), ownLines.size()) << formPages.join(u"\n=====\n").toStdString();
    for (qsizetype i = 0; i < formPages.size(); ++i) {
        SCOPED_TRACE("form " + std::to_string(i + 1));
        expectLines(formPages.at(i).split(u'\n'), ownLines.at(i) + signerLines);
    }
    for (const QString& page : preview)
        EXPECT_FALSE(page.contains(QStringLiteral("30.12.1899"))) << page.toStdString();
}

} // namespace vorn::test

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>

namespace vorn {

// A field that holds the number of a row of an earlier table of the same classifier.
struct ClassifierLink
{
    QString field;
    QString table;
};

// One table of a classifier: the fields copied from its template, the fields that tell one
// row from another, and how its rows are numbered and refer to each other.
struct ClassifierTable
{
    QString fileName;
    QString tag;          // the tag the base table must have
    QStringList fields;   // copied from each template row
    QStringList identity; // a base row whose identity the program never shipped is the user's
    QString number;       // the field that numbers the rows (kod); empty when none
    QList<ClassifierLink> links;
};

struct Classifier
{
    QString caption;  // of its check box
    QString progress; // shown over the per-classifier bar while it runs
    QList<ClassifierTable> tables;
};

// The fourteen classifiers, in the order in which they are synchronised.
const QList<Classifier>& classifiers();

// A classifier that cannot be synchronised (its base tables are left as they were), or whose
// new tables lack their index file.
class ClassifierSyncError : public std::exception
{
public:
    explicit ClassifierSyncError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Refills the classifier tables of an information base from their templates in ETALON, and
// keeps the rows the user added (mergeClassifier tells which they are and numbers them).
// The new tables of a classifier are built beside the old ones and take their places
// together (TableSwap): stopped at any moment, the base keeps every row. A table that
// another program has open, or writes while the new ones are built, stops it unchanged.
class ClassifierSync
{
public:
    ClassifierSync(QString databasePath, QString etalonPath);

    // The template rows of all tables of the classifier. Throws DbfError.
    qint64 templateRows(const Classifier& classifier) const;

    // afterRow runs after each template row is copied. Throws ClassifierSyncError or
    // DbfError, and then every base table is as it was, unless the message says that only
    // an index file was not built.
    void run(const Classifier& classifier, const std::function<void()>& afterRow) const;

    // Called before each new table takes the place of its old one.
    void setBeforeReplacing(std::function<void(const QString& table)> step) { m_beforeReplacing = std::move(step); }

private:
    struct Read;
    Read read(const ClassifierTable& table, const QList<ClassifierTable>& all) const;
    static void write(const QString& path, const Read& layout, const QList<QVariantList>& rows,
                      qsizetype fromTemplate, const std::function<void()>& afterRow);
    QString templatePath(const ClassifierTable& table) const;

    QString m_databasePath;
    QString m_etalonPath;
    std::function<void(const QString&)> m_beforeReplacing;
};

} // namespace vorn

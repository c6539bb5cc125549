#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace vorn {

// One table of a classifier: the fields copied from its template and the fields that tell
// one row from another (what the user's own rows are told apart by).
struct ClassifierTable
{
    QString fileName;
    QString tag;          // the tag the base table must have
    QStringList fields;   // copied from each template row
    QStringList identity; // a base row whose identity no template row has is the user's
};

struct Classifier
{
    QString caption;  // of its check box
    QString progress; // shown over the per-classifier bar while it runs
    QList<ClassifierTable> tables;
};

// The fourteen classifiers, in the order in which they are synchronised.
const QList<Classifier>& classifiers();

// A classifier that cannot be synchronised: its base table is left as it was.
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

// Refills the classifier tables of an information base from their templates in ETALON.
// Rows the user added that the templates lack are kept, after the template rows; one whose
// own row number (kod) a template row now uses takes the next free number.
class ClassifierSync
{
public:
    ClassifierSync(QString databasePath, QString etalonPath);

    // The template rows of all tables of the classifier. Throws DbfError.
    qint64 templateRows(const Classifier& classifier) const;

    // afterRow runs after each template row is copied. Every template is opened and checked
    // before its base table is emptied. Throws ClassifierSyncError or DbfError.
    void run(const Classifier& classifier, const std::function<void()>& afterRow) const;

private:
    void refill(const ClassifierTable& table, const std::function<void()>& afterRow) const;
    QString templatePath(const ClassifierTable& table) const;

    QString m_databasePath;
    QString m_etalonPath;
};

} // namespace vorn

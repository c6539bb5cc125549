#include "refbooks/ClassifierMerge.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace vorn {

namespace {

enum class Origin { User, Template, Retired };

// What became of the rows of one table, by the numbers they had in the base.
class Numbering
{
public:
    struct Fate
    {
        Origin origin;
        qint64 number; // the row's number after the merge
    };

    const Fate* fateOf(qint64 old) const
    {
        const auto it = m_fates.constFind(old);
        return it == m_fates.cend() ? nullptr : &*it;
    }
    // The first base row with a number decides where links to that number go.
    void settle(qint64 old, Fate fate) { m_fates.insert(old, m_fates.value(old, fate)); }

    bool isUsed(qint64 number) const { return m_used.contains(number); }
    void use(qint64 number)
    {
        m_used.insert(number);
        m_highest = qMax(m_highest, number);
    }
    qint64 next()
    {
        use(m_highest + 1);
        return m_highest;
    }

    // A link to a number that no base row has keeps it, unless a row now has that number.
    qint64 unmatched(qint64 old)
    {
        if (!isUsed(old))
            return old;
        if (!m_unmatched.contains(old))
            m_unmatched.insert(old, next());
        return m_unmatched.value(old);
    }

private:
    QHash<qint64, Fate> m_fates;
    QSet<qint64> m_used;
    qint64 m_highest = 0;
    QHash<qint64, qint64> m_unmatched;
};

QString identityText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    return v.toString().trimmed();
}

} // namespace

QString identityOf(const QVariantList& row, const QList<int>& fields)
{
    QStringList parts;
    for (int f : fields)
        parts.append(identityText(row.value(f)));
    return parts.join(QChar(0x1F));
}

QList<QList<QVariantList>> mergeClassifier(const QList<MergeTable>& tables)
{
    QList<Numbering> numberings(tables.size());
    QList<QList<QVariantList>> out;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const MergeTable& table = tables[t];
        Numbering& own = numberings[t];

        QHash<QString, qint64> templateIds; // identity, number
        for (const QVariantList& row : table.templateRows) {
            const qint64 number = table.number >= 0 ? row.value(table.number).toLongLong() : 0;
            templateIds.insert(identityOf(row, table.identity), number);
            if (table.number >= 0)
                own.use(number);
        }

        QList<QVariantList> users;
        QList<qint64> usersOld;
        for (const QVariantList& base : table.baseRows) {
            QVariantList row = base;
            bool ofUser = false;
            bool ofRetired = false;
            bool unmatched = false;
            for (const auto& [field, parent] : table.links) {
                const qint64 old = base.value(field).toLongLong();
                if (const Numbering::Fate* fate = numberings[parent].fateOf(old)) {
                    ofUser = ofUser || fate->origin == Origin::User;
                    ofRetired = ofRetired || fate->origin == Origin::Retired;
                    row[field] = fate->number;
                } else {
                    unmatched = true;
                    row[field] = numberings[parent].unmatched(old);
                }
            }
            const QString identity = identityOf(row, table.identity);
            const QString baseIdentity = identityOf(base, table.identity);
            Origin origin = Origin::User;
            if (!ofUser && ofRetired)
                origin = Origin::Retired;
            else if (!ofUser && templateIds.contains(identity))
                origin = Origin::Template;
            else if (!ofUser && unmatched && templateIds.contains(baseIdentity))
                origin = Origin::Template; // a template row whose own row has gone
            else if (!ofUser && table.retired.contains(baseIdentity))
                origin = Origin::Retired;

            const qint64 old = table.number >= 0 ? base.value(table.number).toLongLong() : 0;
            if (origin == Origin::User) {
                users.append(row);
                usersOld.append(old);
            } else if (table.number >= 0) {
                own.settle(old, {origin, origin == Origin::Template ? templateIds.value(identity) : 0});
            }
        }

        if (table.number >= 0) {
            // Numbers no template row takes stay; the others come after every number in use.
            QList<bool> keeps(users.size(), false);
            for (qsizetype u = 0; u < users.size(); ++u) {
                keeps[u] = !own.isUsed(usersOld[u]);
                if (keeps[u])
                    own.use(usersOld[u]);
            }
            for (qsizetype u = 0; u < users.size(); ++u) {
                if (!keeps[u])
                    users[u][table.number] = own.next();
                own.settle(usersOld[u], {Origin::User, users[u][table.number].toLongLong()});
            }
        }
        out.append(table.templateRows + users);
    }
    return out;
}

} // namespace vorn

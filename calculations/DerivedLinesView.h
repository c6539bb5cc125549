#pragma once

#include "platform/report/UserDataset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace vorn {

// The rows of a dataset with the lines of the editor's arithmetic over its stored fields, so
// that the paper shows what the editor's screen shows. The lines are worked out
// once per row, when a field of that row is first asked for; going to the first row works
// them out afresh, since the source may have been reopened on other rows meanwhile.
class DerivedLinesView : public UserDataset {
    Q_OBJECT

public:
    using Derive = std::function<QHash<QString, QVariant>(const Dataset& row)>;

    // `derivedNames` in lower case, as `derive` keys them.
    DerivedLinesView(QStringList derivedNames, Derive derive);

    // The rows shown; nullptr shows none. The view does not own them.
    void setSource(Dataset* source);
    Dataset* source() const { return m_source; }

private:
    void forgetDerived() { m_derivedRow.reset(); }

    Dataset* m_source = nullptr;
    QStringList m_derivedNames;
    Derive m_derive;
    std::optional<Dataset::Bookmark> m_derivedRow; // the row m_derived belongs to
    QHash<QString, QVariant> m_derived;
};

} // namespace vorn

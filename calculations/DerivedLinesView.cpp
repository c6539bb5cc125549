#include "calculations/DerivedLinesView.h"

namespace vorn {

DerivedLinesView::DerivedLinesView(QStringList derivedNames, Derive derive)
    : m_derivedNames(std::move(derivedNames)), m_derive(std::move(derive))
{
    setCursor({[this] {
                   forgetDerived();
                   if (m_source)
                       m_source->first();
               },
               [this] {
                   if (m_source)
                       m_source->next();
               },
               [this] {
                   if (m_source)
                       m_source->prior();
               },
               [this] { return !m_source || !m_source->isOpen() || m_source->eof(); }});
    setValueHandler([this](const QString& field) -> std::optional<QVariant> {
        if (!m_source)
            return std::nullopt;
        if (m_derivedNames.contains(field, Qt::CaseInsensitive)) {
            if (m_derivedRow != m_source->bookmark()) {
                m_derived = m_derive(*m_source);
                m_derivedRow = m_source->bookmark();
            }
            return m_derived.value(field.toLower());
        }
        const int index = m_source->fieldIndex(field);
        if (index < 0)
            return std::nullopt;
        return m_source->value(index);
    });
}

void DerivedLinesView::setSource(Dataset* source)
{
    m_source = source;
    forgetDerived();
    first();
}

} // namespace vorn

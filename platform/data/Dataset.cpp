#include "platform/data/Dataset.h"

#include "platform/text/Dates.h"
#include "platform/text/Numbers.h"

namespace vorn {
namespace {

[[noreturn]] void readOnly(const Dataset& ds)
{
    throw DatasetError(QStringLiteral("Набор данных %1 доступен только для чтения.").arg(ds.objectName()));
}

[[noreturn]] void noIndex(const Dataset& ds)
{
    throw DatasetError(QStringLiteral("Для набора данных %1 не задан индекс.").arg(ds.objectName()));
}

} // namespace

int Dataset::fieldIndex(const QString& name) const
{
    const qsizetype dot = name.indexOf(u'.');
    const QString qualifier = dot < 0 ? QString() : name.left(dot);
    const QString bare = dot < 0 ? name : name.mid(dot + 1);
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef def = fieldDef(i);
        if (def.name.compare(bare, Qt::CaseInsensitive) != 0)
            continue;
        if (qualifier.isEmpty() || def.qualifier.compare(qualifier, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Dataset::requireField(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatasetError(QStringLiteral("В наборе данных %1 нет поля %2.").arg(objectName(), name));
    return index;
}

QString Dataset::asString(const QString& field) const
{
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dateToStr(v.toDate());
    case QMetaType::Double:
        return formatNumber(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

qint64 Dataset::asInteger(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    if (v.typeId() == QMetaType::QString)
        return parseInteger(v.toString()).value_or(0);
    return v.toLongLong();
}

double Dataset::asFloat(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString)
        return parseNumber(v.toString()).value_or(0.0);
    return v.toDouble();
}

bool Dataset::asBool(const QString& field) const
{
    return value(field).toBool();
}

QDate Dataset::asDate(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QString)
        return strToDate(v.toString()).value_or(QDate());
    return v.toDate();
}

bool Dataset::moveToRecNo(int position)
{
    if (position < 1 || position > recordCount())
        return false;
    first();
    for (int at = 1; at < position && !eof(); ++at)
        next();
    return !eof();
}

void Dataset::append() { readOnly(*this); }
void Dataset::edit() { readOnly(*this); }
void Dataset::setFieldValue(int, const QVariant&) { readOnly(*this); }
void Dataset::post() { readOnly(*this); }
void Dataset::cancel() {}
void Dataset::remove() { readOnly(*this); }

void Dataset::setFilter(RowFilter filter)
{
    m_filter = std::move(filter);
    filterChanged();
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    filterChanged();
}

void Dataset::releaseViews()
{
    if (m_viewHolds > 0 && --m_viewHolds == 0)
        emit viewsReleased();
}

bool Dataset::findKey(const QVariantList&) { noIndex(*this); }
bool Dataset::findNearest(const QVariantList&) { noIndex(*this); }
void Dataset::setRange(const QVariantList&, const QVariantList&) { noIndex(*this); }
void Dataset::cancelRange() {}

} // namespace vorn

/*
 * Turns cell values into compact keys and orders them. Numeric types, dates, date-times and times
 * become numbers, any other type becomes text, and invalid, null or empty-text values become Null.
 */
#include "widgets/datagrid/DataGridSortKey.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace orlo {

DataGridSortKey DataGridSortKey::fromVariant(const QVariant& value)
{
    DataGridSortKey key;
    if (!value.isValid() || value.isNull())
        return key;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        key.kind = Number;
        key.number = value.toDouble();
        return key;
    case QMetaType::QDate:
        key.kind = Number;
        // Dates count in Julian days, date-times in milliseconds since the epoch and times in
        // milliseconds since midnight, so each orders by value within its own type.
        key.number = static_cast<double>(value.toDate().toJulianDay());
        return key;
    case QMetaType::QDateTime:
        key.kind = Number;
        key.number = static_cast<double>(value.toDateTime().toMSecsSinceEpoch());
        return key;
    case QMetaType::QTime:
        key.kind = Number;
        key.number = value.toTime().msecsSinceStartOfDay();
        return key;
    default:
        // An empty text is no value: it sorts and groups with the nulls.
        key.text = value.toString();
        key.kind = key.text.isEmpty() ? Null : Text;
        return key;
    }
}

int compareSortKeys(const DataGridSortKey& a, const DataGridSortKey& b)
{
    // The Kind values order mixed kinds: Null (0) before Number (1) before Text (2), so 5 sorts
    // before "a". Within texts, "apple" and "Apple" compare equal.
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case DataGridSortKey::Null:
        return 0;
    case DataGridSortKey::Number:
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case DataGridSortKey::Text:
        return a.text.compare(b.text, Qt::CaseInsensitive);
    }
    return 0;
}

} // namespace orlo

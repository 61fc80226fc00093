#pragma once

#include <QDateTime>
#include <QString>

#include "model/core/TMServices.h"

namespace orlo {

// The model's date-time double (days since 1899-12-30) and Qt's local date-time.
QDateTime ToQDateTime(TDateTime value); // invalid for 0 (no date)
TDateTime FromQDateTime(const QDateTime& value); // 0 for an invalid one

// The task dialog's remembered dates: "yyyy-mm-dd hh:nn:ss", the time left out at midnight
// and the date for a pure time of day. Reading accepts the same forms; anything else gives
// `fallback`.
QString FormatHistoryDate(TDateTime value);
TDateTime ParseHistoryDate(const QString& text, TDateTime fallback);

} // namespace orlo

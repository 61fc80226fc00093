/*
 * Formats model date-time values in the user's default locale by first converting them to QDate
 * and QTime.
 */
#include "platform/QtLocale.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "model/core/TMDateTime.h"

namespace orlo {
namespace {

QDate ToQDate(TDateTime value)
{
    const TDateParts d = DecodeDate(value);
    return QDate(d.Year, d.Month, d.Day);
}

QTime ToQTime(TDateTime value)
{
    const TTimeParts t = DecodeTime(value);
    return QTime(t.Hour, t.Minute, t.Second);
}

} // namespace

std::string TQtLocale::ShortDate(TDateTime value) const
{
    return QLocale().toString(ToQDate(value), QLocale::ShortFormat).toStdString();
}

std::string TQtLocale::ShortTime(TDateTime value) const
{
    return QLocale().toString(ToQTime(value), QLocale::ShortFormat).toStdString();
}

std::string TQtLocale::DateTime(TDateTime value) const
{
    const QTime time = ToQTime(value);
    // A value at exactly midnight counts as a date without a time: 00:00:00 shows only the short
    // date.
    if (time == QTime(0, 0))
        return ShortDate(value);
    return ShortDate(value) + " " + ShortTime(value);
}

} // namespace orlo

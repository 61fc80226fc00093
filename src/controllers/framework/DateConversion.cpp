/*
 * Converts between the model's day-count double and QDateTime, and formats and parses the task
 * dialog's remembered dates. The integer part counts days from DayZero and the fraction is the
 * time of day, with 0 standing for no date in both directions.
 */
#include "controllers/framework/DateConversion.h"

#include <cmath>

#include "model/core/TMDateTime.h"

namespace orlo {
namespace {

const QDate DayZero(1899, 12, 30);
constexpr qint64 MillisecondsPerDay = 24LL * 60 * 60 * 1000;

} // namespace

QDateTime ToQDateTime(TDateTime value)
{
    if (value == 0)
        return {};
    // floor rather than truncation keeps the fraction positive before DayZero: -0.25 gives day -1
    // and fraction 0.75, which is 1899-12-29 18:00.
    const double day = std::floor(value);
    // The fraction is rounded to whole milliseconds; 0.5 gives 43,200,000 ms, which is noon.
    const auto milliseconds = static_cast<qint64>(std::llround((value - day) * MillisecondsPerDay));
    return QDateTime(DayZero.addDays(static_cast<qint64>(day)), QTime(0, 0)).addMSecs(milliseconds);
}

TDateTime FromQDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    const auto days = static_cast<double>(DayZero.daysTo(value.date()));
    return days + static_cast<double>(value.time().msecsSinceStartOfDay()) / static_cast<double>(MillisecondsPerDay);
}

QString FormatHistoryDate(TDateTime value)
{
    const QString text = QString::fromStdString(FormatIsoDateTime(value));
    // A nonzero value with date part 0 is a pure time, so the first 11 characters (the date and
    // its space) are dropped.
    if (DateOf(value) == 0 && value != 0)
        return text.mid(11); // a pure time of day
    // At midnight only the 10-character date is kept.
    if (text.endsWith(QLatin1String(" 00:00:00")))
        return text.left(10);
    return text;
}

TDateTime ParseHistoryDate(const QString& text, TDateTime fallback)
{
    const QString trimmed = text.trimmed();
    const QDateTime full = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (full.isValid())
        return FromQDateTime(full);
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return FromQDateTime(QDateTime(date, QTime(0, 0)));
    const QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm:ss"));
    // A bare time becomes a fraction with day 0, matching what FormatHistoryDate writes for it;
    // 12:00:00 gives 0.5.
    if (time.isValid())
        return static_cast<double>(time.msecsSinceStartOfDay()) / static_cast<double>(MillisecondsPerDay);
    return fallback;
}

} // namespace orlo

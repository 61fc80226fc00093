/*
 * Converts durations held in whole minutes to and from text, and finds the nearest entry of a
 * fixed preset list. DurationText tries weeks, then days, then hours, and falls back to minutes.
 * ShortestDecimal and WithUnit build the number and the singular or plural unit word.
 * ParseDuration reads a leading number, and UnitMinutes turns the word after it into a multiplier.
 * Writing and reading share the Units table, so both know the same unit words.
 */
#include "widgets/editors/DurationText.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace orlo {
namespace {

constexpr std::int64_t MinutesPerHour = 60;
constexpr std::int64_t MinutesPerDay = 1440;
constexpr std::int64_t MinutesPerWeek = 10080;

struct TUnit {
    const char* Singular;
    const char* Plural;
    std::int64_t Minutes;
};
// Ordered minute, hour, day, week: DurationText picks units by position (Units[3] is weeks), so
// reordering changes its output. The first letters differ, so each one-letter abbreviation in
// UnitMinutes matches exactly one unit.
constexpr std::array<TUnit, 4> Units{{
    {"minute", "minutes", 1},
    {"hour", "hours", MinutesPerHour},
    {"day", "days", MinutesPerDay},
    {"week", "weeks", MinutesPerWeek},
}};

// count / divisor with at most `decimals` decimals, trailing zeros dropped ("1.5", "2", "1.25").
// Callers pass only counts that the divisor splits into at most that many decimals.
QString ShortestDecimal(std::int64_t count, std::int64_t divisor, int decimals, QChar decimalPoint)
{
    // The quotient is printed with exactly `decimals` decimals and then trimmed: 2160 / 1440 with
    // 2 decimals gives "1.50", then "1.5"; 2880 / 1440 gives "2.00", then "2".
    QString text = QString::number(static_cast<double>(count) / static_cast<double>(divisor), 'f', decimals);
    // Trimming runs only when there is a fraction, so that the zero of a whole "10" stays.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // The decimal point is swapped last, because the trimming above looks for '.'.
    return text.replace(QLatin1Char('.'), decimalPoint);
}

QString WithUnit(const QString& number, const TUnit& unit)
{
    // Only an exact "1" takes the singular: "0", "1.5" and "2" are plural.
    const bool one = number == QLatin1String("1");
    return number + QLatin1Char(' ') + QLatin1String(one ? unit.Singular : unit.Plural);
}

// The minutes of the unit a word names, 1 (minutes) for a word that names none.
std::int64_t UnitMinutes(const QString& word)
{
    const QString lower = word.toLower();
    for (const TUnit& unit : Units) {
        // A word matches a unit's singular, its plural or its first letter, in any case: "H",
        // "hour" and "Hours" all give 60.
        if (lower == QLatin1String(unit.Singular) || lower == QLatin1String(unit.Plural) ||
            lower == QString(QLatin1Char(unit.Singular[0])))
            return unit.Minutes;
    }
    // An unknown word, like an empty one, reads as minutes.
    return 1;
}

} // namespace

const std::array<TDurationPreset, 25>& DurationPresets()
{
    static const std::array<TDurationPreset, 25> presets{{
        {"0 minutes", 0},   {"5 minutes", 5},  {"10 minutes", 10}, {"15 minutes", 15}, {"20 minutes", 20},
        {"30 minutes", 30}, {"1 hour", 60},    {"2 hours", 120},   {"3 hours", 180},   {"4 hours", 240},
        {"5 hours", 300},   {"6 hours", 360},  {"7 hours", 420},   {"8 hours", 480},   {"9 hours", 540},
        {"10 hours", 600},  {"11 hours", 660}, {"12 hours", 720},  {"18 hours", 1080}, {"1 day", 1440},
        {"2 days", 2880},   {"3 days", 4320},  {"4 days", 5760},   {"1 week", 10080},  {"2 weeks", 20160},
    }};
    return presets;
}

QString DurationText(std::int32_t minutes, QChar decimalPoint)
{
    // 64 bits: the divisibility tests multiply by 100.
    const std::int64_t m = std::max<std::int32_t>(minutes, 0);
    // Whole weeks only: 20160 gives "2 weeks", while 10081 falls through to the tests below.
    if (m >= MinutesPerWeek && m % MinutesPerWeek == 0)
        return WithUnit(QString::number(m / MinutesPerWeek), Units[3]);
    // Days when the count has at most two decimals in days: 3600 * 100 / 1440 = 250 gives "2.5
    // days", and 1800 gives "1.25 days". 1500 fails the test (150000 is not a multiple of 1440)
    // and falls through to hours.
    if (m >= MinutesPerDay && (m * 100) % MinutesPerDay == 0)
        return WithUnit(ShortestDecimal(m, MinutesPerDay, 2, decimalPoint), Units[2]);
    // Minutes below an hour, or when hours would need more than one decimal. 61 * 10 = 610 leaves
    // 10 over 60, so it is written "61 minutes"; 90 gives 900, a multiple of 60, so it goes on to
    // hours.
    if (m < MinutesPerHour || (m * 10) % MinutesPerHour != 0)
        return WithUnit(QString::number(m), Units[0]);
    // For example, 90 gives "1.5 hours" and 1500 gives "25 hours".
    return WithUnit(ShortestDecimal(m, MinutesPerHour, 1, decimalPoint), Units[1]);
}

std::optional<std::int32_t> ParseDuration(const QString& text, QChar decimalPoint)
{
    QString trimmed = text.trimmed();
    if (decimalPoint != QLatin1Char('.'))
        trimmed.replace(decimalPoint, QLatin1Char('.'));
    // A sign, digits with an optional fraction (or a fraction alone); what follows is the unit.
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+))"));
    const QRegularExpressionMatch match = leadingNumber.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // The captured text includes the sign, so "-2" reads as -2 before the sign is dropped below.
    const double number = match.captured(0).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // "1.5 hours" leaves "hours". Spaces between the number and the unit are optional.
    const QString unit = trimmed.mid(match.capturedLength()).trimmed();
    // The sign is dropped here: "-2h" gives 120, and "1.5 h" gives 90.
    const double minutes = std::fabs(number) * static_cast<double>(unit.isEmpty() ? 1 : UnitMinutes(unit));
    const double rounded = std::round(minutes);
    // The check runs after rounding, so a value that rounds up past the largest 32-bit count is
    // rejected rather than cast.
    if (rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// Scans every preset and keeps the closest one. Because the comparison is strict, a tie keeps the
// earlier preset: 45 is 15 from both 30 and 60, so index 5 (30 minutes) wins.
int NearestDurationPreset(std::int32_t minutes)
{
    const auto& presets = DurationPresets();
    int best = 0;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        // Computed in 64 bits, so that the difference for the smallest 32-bit input cannot
        // overflow.
        const std::int64_t distance =
            std::llabs(static_cast<std::int64_t>(minutes) - presets[static_cast<std::size_t>(i)].Minutes);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace orlo

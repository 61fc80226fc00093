/*
 * Tests the free functions behind the duration editor. DurationText turns minutes into text in the
 * largest unit that fits, with an optional decimal separator. ParseDuration reads a number with an
 * optional unit back into minutes, or nullopt when it refuses the text. DurationPresets and
 * NearestDurationPreset pick a preset for a value. Parameterised tables cover units, rounding and
 * limits, and a round-trip test ties writing and reading together.
 */
#include <gtest/gtest.h>

#include "widgets/editors/DurationText.h"

namespace orlo {
namespace {

// Each case is a minute count and the exact text DurationText must give for it.
struct TTextCase {
    std::int32_t Minutes;
    const char* Text;
};

class DurationTextTest : public testing::TestWithParam<TTextCase> {};

TEST_P(DurationTextTest, writesTheLargestUnitThatFits)
{
    EXPECT_EQ(DurationText(GetParam().Minutes).toStdString(), GetParam().Text);
}

// 66 minutes gives 1.1 hours, and 1452 gives 24.2 hours. A negative count is written as 0 minutes.
// The largest int32 stays in minutes, because no larger unit divides it into a short count.
INSTANTIATE_TEST_SUITE_P(Units, DurationTextTest,
                         testing::Values(TTextCase{0, "0 minutes"}, TTextCase{1, "1 minute"},
                                         TTextCase{59, "59 minutes"}, TTextCase{60, "1 hour"},
                                         TTextCase{61, "61 minutes"}, TTextCase{90, "1.5 hours"},
                                         TTextCase{66, "1.1 hours"}, TTextCase{1500, "25 hours"},
                                         TTextCase{1440, "1 day"}, TTextCase{2160, "1.5 days"},
                                         TTextCase{3600, "2.5 days"}, TTextCase{1800, "1.25 days"},
                                         TTextCase{1452, "24.2 hours"}, TTextCase{10080, "1 week"},
                                         TTextCase{20160, "2 weeks"}, TTextCase{11520, "8 days"},
                                         TTextCase{-5, "0 minutes"}, TTextCase{2147483647, "2147483647 minutes"}));

TEST(DurationTextLocale, writesTheLocalesDecimalPoint)
{
    // The second argument replaces the decimal point in the written number.
    EXPECT_EQ(DurationText(3600, QLatin1Char(',')).toStdString(), "2,5 days");
    EXPECT_EQ(DurationText(90, QLatin1Char(',')).toStdString(), "1,5 hours");
}

struct TParseCase {
    const char* Text;
    // nullopt means the text is refused.
    std::optional<std::int32_t> Minutes;
};

class DurationParseTest : public testing::TestWithParam<TParseCase> {};

TEST_P(DurationParseTest, readsNumberAndUnit)
{
    EXPECT_EQ(ParseDuration(QString::fromUtf8(GetParam().Text)), GetParam().Minutes) << GetParam().Text;
}

// A bare number means minutes and rounds half up: 1.4 gives 1 and 1.5 gives 2. A leading minus is
// dropped. Unit words ignore case. Unknown words such as "fortnights" or "hrs" leave the number as
// minutes. Text that overflows 32 bits, such as 99999999 weeks or 2147483648, is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, DurationParseTest,
    testing::Values(TParseCase{"1m", 1}, TParseCase{"3h", 180}, TParseCase{"2.5d", 3600}, TParseCase{"2w", 20160},
                    TParseCase{"90", 90}, TParseCase{"  90  ", 90}, TParseCase{"1.4", 1}, TParseCase{"1.5", 2},
                    TParseCase{"-30", 30}, TParseCase{"-2h", 120}, TParseCase{"1 minute", 1},
                    TParseCase{"5 Minutes", 5}, TParseCase{"1 hour", 60}, TParseCase{"2 HOURS", 120},
                    TParseCase{"1 day", 1440}, TParseCase{"3 days", 4320}, TParseCase{"1 week", 10080},
                    TParseCase{"2 weeks", 20160}, TParseCase{"7 fortnights", 7}, TParseCase{"4 hrs", 4},
                    TParseCase{".5h", 30}, TParseCase{"1.5 hours", 90}, TParseCase{"0.1m", 0},
                    TParseCase{"abc", std::nullopt}, TParseCase{"", std::nullopt}, TParseCase{"h3", std::nullopt},
                    TParseCase{"-", std::nullopt}, TParseCase{"99999999w", std::nullopt},
                    TParseCase{"2147483647", 2147483647}, TParseCase{"2147483648", std::nullopt}));

TEST(DurationParseLocale, readsTheLocalesDecimalPointAsAPoint)
{
    // With a comma locale, both the comma and the point are read as the decimal point.
    EXPECT_EQ(ParseDuration(QStringLiteral("2,5d"), QLatin1Char(',')), 3600);
    EXPECT_EQ(ParseDuration(QStringLiteral("2.5d"), QLatin1Char(',')), 3600);
}

TEST(DurationTextRoundTrip, everyWrittenTextReadsBackToItsMinutes)
{
    // Each written text must read back to exactly the minutes it came from.
    for (std::int32_t minutes : {0, 1, 59, 61, 90, 1452, 1500, 1800, 2160, 3600, 10080, 11520, 123456})
        EXPECT_EQ(ParseDuration(DurationText(minutes)), minutes) << minutes;
    // Each preset's label must equal what DurationText writes for its minutes.
    for (const TDurationPreset& preset : DurationPresets())
        EXPECT_EQ(DurationText(preset.Minutes).toStdString(), preset.Text);
}

TEST(DurationPresetTest, nearestPresetPrefersTheEarlierOnATie)
{
    // Finds a preset's position by its label, or -1 if none matches.
    const auto index = [](const char* text) {
        const auto& presets = DurationPresets();
        for (std::size_t i = 0; i < presets.size(); ++i)
            if (std::string(presets[i].Text) == text)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(NearestDurationPreset(0), index("0 minutes"));
    EXPECT_EQ(NearestDurationPreset(90), index("1 hour")); // 60 and 120 are 30 away
    EXPECT_EQ(NearestDurationPreset(91), index("2 hours"));
    EXPECT_EQ(NearestDurationPreset(1500), index("1 day"));
    EXPECT_EQ(NearestDurationPreset(3600), index("2 days")); // 2880 and 4320 are 720 away
    // A value beyond the largest preset picks the last one.
    EXPECT_EQ(NearestDurationPreset(1000000), index("2 weeks"));
}

} // namespace
} // namespace orlo

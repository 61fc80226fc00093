/*
 * Tests TDurationEdit, an editable combo box of duration presets, by typing into its line edit
 * with simulated keys and focus events. Each test checks the shown text, the stored minutes, the
 * error text and tooltip, and how often DurationEdited fires. The fixture gives each test a fresh
 * box that is shown, focused and set to the C locale. TypeAndConfirm replaces the whole text and
 * presses Return, which makes the box read the text and either write it back in normal form or
 * refuse it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "widgets/editors/DurationEdit.h"

namespace orlo {
namespace {

// The box as the user leaves it after typing.
QString TypeAndConfirm(TDurationEdit& box, const QString& typed)
{
    // Selecting everything first makes the typed keys replace the current text instead of being
    // added to it.
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), typed);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    // The returned text is what the box shows after Return, so it is either the normalised input
    // or the restored value.
    return box.currentText();
}

class DurationEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The C locale makes "2.5" read with a decimal point; the German test sets its own locale
        // afterwards.
        box.setLocale(QLocale::c());
        // The box is shown and focused so the simulated keys and the focus-out event reach it the
        // way a user's would.
        box.show();
        box.setFocus();
    }
    TDurationEdit box;
};

TEST_F(DurationEditTest, listsTheTwentyFivePresetsAndStartsAtZero)
{
    ASSERT_EQ(box.count(), 25);
    EXPECT_EQ(box.itemText(0), "0 minutes");
    EXPECT_EQ(box.itemText(19), "1 day");
    EXPECT_EQ(box.itemText(24), "2 weeks");
    // Item data holds minutes, so "2 weeks" is 14 × 1440 = 20160.
    EXPECT_EQ(box.itemData(24).toInt(), 20160);
    EXPECT_EQ(box.currentText(), "0 minutes");
    EXPECT_EQ(box.GetMinutes(), 0);
}

TEST_F(DurationEditTest, typedDurationsAreNormalisedAndStored)
{
    // 2.5 days is 2.5 × 1440 = 3600 minutes, and the text is written back in full words.
    EXPECT_EQ(TypeAndConfirm(box, QStringLiteral("2.5d")), "2.5 days");
    EXPECT_EQ(box.GetMinutes(), 3600);
    EXPECT_DOUBLE_EQ(box.GetValue(), 2.5);
    // After the text is normalised, the cursor sits at its end.
    EXPECT_EQ(box.lineEdit()->cursorPosition(), box.currentText().size());

    // A bare number counts as minutes, and 90 minutes is written back as 1.5 hours.
    EXPECT_EQ(TypeAndConfirm(box, QStringLiteral("90")), "1.5 hours");
    EXPECT_EQ(box.GetMinutes(), 90);
    EXPECT_TRUE(box.ErrorText().isEmpty());
}

TEST_F(DurationEditTest, minutesShowInTheirLargestFittingUnit)
{
    // A larger unit is used only when the count comes out short: 1500 minutes is 1.041… days, so
    // it shows as 25 hours, and 61 stays in minutes.
    const std::pair<std::int32_t, const char*> cases[] = {
        {1440, "1 day"}, {1500, "25 hours"}, {61, "61 minutes"}, {20160, "2 weeks"}};
    for (const auto& [minutes, text] : cases) {
        box.SetMinutes(minutes);
        EXPECT_EQ(box.currentText(), text);
        EXPECT_EQ(box.GetMinutes(), minutes);
    }
}

TEST_F(DurationEditTest, textThatIsNoDurationIsRefusedWithInvalidNumber)
{
    // Starting from 90 shows that refused text puts back the last good value.
    box.SetMinutes(90);
    QSignalSpy edited(&box, &TDurationEdit::DurationEdited);
    EXPECT_EQ(TypeAndConfirm(box, QStringLiteral("abc")), "1.5 hours");
    EXPECT_EQ(box.ErrorText(), "Invalid number");
    EXPECT_EQ(box.toolTip(), "Invalid number");
    EXPECT_EQ(box.GetMinutes(), 90);
    // Refused text emits no DurationEdited.
    EXPECT_EQ(edited.count(), 0);

    // The next good text clears the message.
    TypeAndConfirm(box, QStringLiteral("3h"));
    EXPECT_TRUE(box.ErrorText().isEmpty());
    EXPECT_EQ(box.GetMinutes(), 180);
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(DurationEditTest, leavingTheBoxChecksTheText)
{
    QLineEdit other;
    other.show();
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("2w"));
    // A FocusOut event is sent straight to the box, so leaving it normalises the text without
    // Return.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &leave);
    EXPECT_EQ(box.currentText(), "2 weeks");
}

TEST_F(DurationEditTest, valuesInDaysRoundToMinutesAndNegativeOnesAreIgnored)
{
    // SetValue takes days: 61.4 minutes written as a fraction of a day rounds to 61.
    box.SetValue(1.0 / 1440.0 * 61.4);
    EXPECT_EQ(box.GetMinutes(), 61);
    // A negative count is ignored and the previous 61 stays.
    box.SetMinutes(-5);
    EXPECT_EQ(box.GetMinutes(), 61);
    // 1e12 days is far beyond a 32-bit minute count, so it is clamped to the largest int32.
    box.SetValue(1e12);
    EXPECT_EQ(box.GetMinutes(), 2147483647);
}

TEST_F(DurationEditTest, openingTheListNormalisesAndHighlightsTheNearestPreset)
{
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("25h"));
    // The spy starts after typing, so the single count comes from opening the list.
    QSignalSpy edited(&box, &TDurationEdit::DurationEdited);
    box.showPopup();
    EXPECT_EQ(box.currentText(), "25 hours");
    EXPECT_EQ(edited.count(), 1);
    // 1500 minutes is nearest to the 1440-minute preset, row 19.
    EXPECT_EQ(box.view()->currentIndex().row(), 19); // "1 day"
    box.hidePopup();
    EXPECT_EQ(box.GetMinutes(), 1500);
}

TEST_F(DurationEditTest, aDecimalCommaLocaleReadsAndWritesCommas)
{
    // In the German locale a comma is read and written as the decimal separator.
    box.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TypeAndConfirm(box, QStringLiteral("2,5d")), "2,5 days");
    EXPECT_EQ(box.GetMinutes(), 3600);
}

} // namespace
} // namespace orlo

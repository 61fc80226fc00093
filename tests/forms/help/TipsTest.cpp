// The tip of the day window: the first tip, stepping with wrap-around, the buttons by the number
// of tips, "Show tips at startup" stored on closing, and the tips file the program ships.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>

#include "TestDoubles.h"
#include "forms/help/FrmTips.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo::test {

namespace {

const QStringList ThreeTips{"first", "second", "third"};

// A chooser that ignores the tip count and always returns the same index, making the starting tip
// predictable.
TFrmTips::TRandomIndex Fixed(int index)
{
    return [index](int) { return index; };
}

// Closed tips windows are freed by deferred deletion, so flushing it is what lets a QPointer to
// them become null.
void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class TipsTest : public ::testing::Test {
protected:
    // Each test saves settings only to its own temporary file.
    TipsTest() { options.SettingsFileName = dir.File("orlotask.dsk"); }

    TTempDir dir;
    TTMApplicationPropManager options;
};

TEST_F(TipsTest, showsTheHeadingAndTheRandomTipAfterThreeBlanks)
{
    int askedCount = 0;
    // The chooser is called once with the tip count, 3, and its result, 1, picks the first tip
    // shown.
    auto* tips = new TFrmTips(ThreeTips, options, [&askedCount](int count) {
        askedCount = count;
        return 1;
    });
    EXPECT_EQ(askedCount, 3);
    EXPECT_EQ(tips->windowTitle(), "The Tip of the Day");
    EXPECT_EQ(tips->CurrentIndex(), 1);
    // The tip text is shown after three leading spaces.
    EXPECT_EQ(tips->TipLabel()->text(), "   second");
    const QList<QLabel*> labels = tips->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "Did you know..."; }));
    // The window stays on top and is not modal.
    EXPECT_TRUE(tips->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(tips->isModal());
    // Never shown or closed, so it must be deleted by hand.
    delete tips;
}

TEST_F(TipsTest, stepsForwardAndBackWithWrapAround)
{
    struct Case {
        int start;
        bool forward;
        int expected;
    };
    // Cases: 0 next gives 1; 2 next wraps to 0; 1 previous gives 0; 0 previous wraps to 2.
    const Case cases[] = {{0, true, 1}, {2, true, 0}, {1, false, 0}, {0, false, 2}};
    for (const Case& c : cases) {
        TFrmTips tips(ThreeTips, options, Fixed(c.start));
        QTest::mouseClick(c.forward ? tips.NextButton() : tips.PreviousButton(), Qt::LeftButton);
        EXPECT_EQ(tips.CurrentIndex(), c.expected) << "from " << c.start << (c.forward ? " next" : " previous");
        EXPECT_EQ(tips.TipLabel()->text(), "   " + ThreeTips[c.expected]);
    }
    // A full round in either direction comes back to the start.
    TFrmTips tips(ThreeTips, options, Fixed(1));
    for (int i = 0; i < 3; ++i)
        tips.NextTip();
    EXPECT_EQ(tips.CurrentIndex(), 1);
    for (int i = 0; i < 3; ++i)
        tips.PreviousTip();
    EXPECT_EQ(tips.CurrentIndex(), 1);
}

TEST_F(TipsTest, stepButtonsWorkOnlyWithMoreThanOneTip)
{
    struct Case {
        QStringList tips;
        bool enabled;
        QString label;
    };
    // With zero or one tip both step buttons are disabled; no tips shows only the three spaces.
    const Case cases[] = {{{}, false, "   "}, {{"only"}, false, "   only"}, {ThreeTips, true, "   first"}};
    for (const Case& c : cases) {
        TFrmTips tips(c.tips, options, Fixed(0));
        EXPECT_EQ(tips.NextButton()->isEnabled(), c.enabled) << c.tips.size() << " tips";
        EXPECT_EQ(tips.PreviousButton()->isEnabled(), c.enabled) << c.tips.size() << " tips";
        EXPECT_EQ(tips.TipLabel()->text(), c.label);
        // Stepping with no tips or one tip leaves the index at 0.
        tips.NextTip(); // harmless with no tips
        tips.PreviousTip();
        EXPECT_EQ(tips.CurrentIndex(), 0);
    }
}

TEST_F(TipsTest, aRandomIndexOutOfRangeStartsAtTheFirstTip)
{
    // An index of 7 for three tips is out of range, so the window starts at 0.
    TFrmTips tips(ThreeTips, options, Fixed(7));
    EXPECT_EQ(tips.CurrentIndex(), 0);
    for (int i = 0; i < 50; ++i) {
        // The clock-seeded chooser must stay within 0 to count minus one; with a count of 1 that
        // is always 0.
        const int index = TFrmTips::ClockSeededIndex(3);
        EXPECT_TRUE(index >= 0 && index < 3) << index;
    }
    EXPECT_EQ(TFrmTips::ClockSeededIndex(1), 0);
}

TEST_F(TipsTest, buttonsAndTheCheckBoxCarryTheirCaptionsAndHints)
{
    TFrmTips tips(ThreeTips, options, Fixed(0));
    EXPECT_EQ(tips.NextButton()->text(), "Next");
    EXPECT_EQ(tips.NextButton()->toolTip(), "Next Tip");
    EXPECT_EQ(tips.PreviousButton()->text(), "Previouse");
    EXPECT_EQ(tips.PreviousButton()->toolTip(), "Previouse Tip");
    EXPECT_EQ(tips.CloseButton()->text(), "Close");
    EXPECT_EQ(tips.ShowAtStartupBox()->text(), "Show tips at startup");
    // Every step button and the check box need a non-empty accessible name.
    for (QWidget* control : {static_cast<QWidget*>(tips.NextButton()), static_cast<QWidget*>(tips.PreviousButton()),
                             static_cast<QWidget*>(tips.CloseButton()), static_cast<QWidget*>(tips.ShowAtStartupBox())})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
    EXPECT_EQ(tips.NextButton()->accessibleName(), "Next");
    EXPECT_EQ(tips.ShowAtStartupBox()->accessibleName(), "Show tips at startup");
    // The tip label's accessible name is the tip text without the three-space padding.
    EXPECT_EQ(tips.TipLabel()->accessibleName(), "first");
}

TEST_F(TipsTest, closingStoresShowTipsAtStartupSavesTheSettingsAndFreesTheWindow)
{
    struct Case {
        bool before;
        bool clickBox;
        bool byEscape;
    };
    // Cases: checked, box clicked, closed by Close gives false; unchecked, box clicked, closed by
    // Escape gives true; checked, not clicked, closed by Escape stays true.
    const Case cases[] = {{true, true, false}, {false, true, true}, {true, false, true}};
    for (const Case& c : cases) {
        options.SetShowTipsAtStartup(c.before);
        QPointer<TFrmTips> tips = new TFrmTips(ThreeTips, options, Fixed(0));
        tips->show();
        EXPECT_EQ(tips->ShowAtStartupBox()->isChecked(), c.before);
        if (c.clickBox)
            tips->ShowAtStartupBox()->click();
        if (c.byEscape)
            QTest::keyClick(tips.data(), Qt::Key_Escape);
        else
            QTest::mouseClick(tips->CloseButton(), Qt::LeftButton);
        DeleteClosedWindows();
        EXPECT_TRUE(tips.isNull());

        // Clicking the box toggles the stored value, otherwise it keeps the value set before.
        const bool expected = c.clickBox ? !c.before : c.before;
        EXPECT_EQ(options.GetShowTipsAtStartup(), expected);
        TTMApplicationPropManager reloaded;
        reloaded.SettingsFileName = options.SettingsFileName;
        // The reloaded options are set to the opposite first, so a passing check must come from
        // the file and not from a default.
        reloaded.SetShowTipsAtStartup(!expected);
        reloaded.LoadSettings();
        EXPECT_EQ(reloaded.GetShowTipsAtStartup(), expected) << "saved to the settings file";
    }
}

TEST_F(TipsTest, loadsOneTipALineSkippingBlankLines)
{
    const std::string file = dir.File("tips.txt");
    // CRLF endings, blank lines, leading spaces and a last line without a newline: each non-blank
    // line becomes one trimmed tip, and the text is read as UTF-8.
    std::ofstream(file) << "Press Ins.\r\n\r\n  Ctrl+D duplicates \xc3\xa0 task.\n\nlast without newline";
    EXPECT_EQ(
        TFrmTips::LoadTips(QString::fromStdString(file)),
        (QStringList{"Press Ins.", QString::fromUtf8("Ctrl+D duplicates \xc3\xa0 task."), "last without newline"}));
    // A missing file yields an empty list rather than an error.
    EXPECT_TRUE(TFrmTips::LoadTips(QString::fromStdString(dir.File("missing.txt"))).isEmpty());
}

TEST(ShippedTips, theTipsFileHoldsTwentyToThirtyTips)
{
    // The shipped file is found through an environment variable naming the source folder; if it is
    // unset the path starts at "/docs", LoadTips returns nothing and the count check fails.
    const QString file = qEnvironmentVariable("ORLOTASK_TEST_SOURCE_DIR") + "/docs/help/tips.txt";
    const QStringList tips = TFrmTips::LoadTips(file);
    EXPECT_GE(tips.size(), 20) << file.toStdString();
    EXPECT_LE(tips.size(), 30);
    for (const QString& tip : tips)
        EXPECT_LE(tip.size(), 240) << "too long for the window: " << tip.toStdString();
}

} // namespace

} // namespace orlo::test

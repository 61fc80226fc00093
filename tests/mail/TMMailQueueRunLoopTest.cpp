// The program's run loop keeps turning while mail goes out: the queue on a Qt event loop,
// posting back through the platform layer's Qt poster, as the program does.
#include "MailTestSupport.h"
#include "SmtpTestServer.h"

#include "mail/TMMailQueue.h"
#include "platform/TMQtPoster.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace orlo;
using namespace orlo::test;

TEST(TMMailQueueRunLoop, loopKeepsTurningWhileTheServerNeverAnswers)
{
    int argc = 1;
    char name[] = "orlotask_mail_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    TSilentServer silent;
    TSMTPSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = silent.Port();
    settings.Type = SMTPTypeNone;
    settings.ResponseTimeoutSeconds = 3; // the bound of the wait: the send then fails

    QObject receiver;
    TRecordingPrompt prompt;
    std::vector<std::string> status;
    TTMMailQueue queue(
        prompt, [&status](const std::string& text) { status.push_back(text); }, MakeQtPoster(&receiver));
    queue.SetSettings(settings);

    QEventLoop loop;
    bool finished = false;
    queue.SetSendFinished([&] {
        finished = true;
        loop.quit();
    });
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    QTimer::singleShot(std::chrono::seconds(60), &loop, &QEventLoop::quit); // a broken send still ends the test

    queue.QueueMail("ann@example.org", "never answered", {"x"});
    queue.SendQueuedMail();
    EXPECT_TRUE(queue.IsSending()); // returned at once
    loop.exec();

    ASSERT_TRUE(finished);
    RecordProperty("ticks", ticks);
    // The timer ran all along (about 300 ticks in 3 s; a loop blocked by the send would give 0).
    EXPECT_GT(ticks, 50);
    ASSERT_THAT(prompt.Errors, ::testing::SizeIs(1));
    EXPECT_THAT(prompt.Errors[0], ::testing::HasSubstr("(server response timeout)"));
    EXPECT_THAT(status, ::testing::Contains("SMTP: Connecting to 127.0.0.1:" + std::to_string(silent.Port()) + "..."));
    EXPECT_EQ(status.back(), "");
}

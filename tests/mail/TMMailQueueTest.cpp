// The mail queue: what it shows, what it keeps, and in which order it sends.
#include "MailTestSupport.h"
#include "SmtpTestServer.h"

#include "mail/TMMailQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace orlo;
using namespace orlo::test;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace {

// Each test gets its own SMTP test server, a queue whose status texts go into status_, and a test
// loop whose poster carries the queue's callbacks.
class TMMailQueueTest : public ::testing::Test {
protected:
    // Counts finished sends and points the queue at the server's plain listener by default.
    TMMailQueueTest()
    {
        queue_.SetSendFinished([this] { ++finished_; });
        queue_.SetSettings(SettingsFor(server_.Port("plain")));
    }

    // No authentication or TLS, a fixed sender, and a 20 s response timeout.
    static TSMTPSettings SettingsFor(int port)
    {
        TSMTPSettings settings;
        settings.Host = "127.0.0.1";
        settings.Port = port;
        settings.Type = SMTPTypeNone;
        settings.SenderEMail = "orlo@example.org";
        settings.SenderName = "Orlo Reminder";
        settings.ResponseTimeoutSeconds = 20;
        return settings;
    }

    // Sends and runs the loop until the send has ended.
    void SendAndWait()
    {
        // Waiting for the counter to pass its value before the send lets one test send more than
        // once.
        const int before = finished_;
        queue_.SendQueuedMail();
        ASSERT_TRUE(loop_.RunUntil([&] { return finished_ > before; }));
    }

    // Members are built in declaration order and destroyed in reverse, so queue_, declared last,
    // is built after everything it captures and destroyed before the loop and server go away.
    TSmtpTestServer server_;
    TRecordingPrompt prompt_;
    TTestLoop loop_;
    std::vector<std::string> status_;
    int finished_ = 0;
    TTMMailQueue queue_{prompt_, [this](const std::string& text) { status_.push_back(text); }, loop_.Poster()};
};

} // namespace

TEST_F(TMMailQueueTest, emptyQueue_sendDoesNothing)
{
    // With nothing queued, no send starts and no status text or warning is shown.
    queue_.SendQueuedMail();
    EXPECT_FALSE(queue_.IsSending());
    EXPECT_THAT(status_, IsEmpty());
    EXPECT_THAT(prompt_.Warnings, IsEmpty());
}

// Three messages are queued in order but must arrive newest first, all in one SMTP session.
TEST_F(TMMailQueueTest, threeQueued_arriveThirdSecondFirstOverOneConnection)
{
    queue_.QueueMail("ann@example.org", "first", {"1"});
    queue_.QueueMail("ann@example.org", "second", {"2"});
    queue_.QueueMail("ann@example.org", "third", {"3"});
    SendAndWait();

    const auto mails = server_.Received();
    ASSERT_THAT(mails, SizeIs(3));
    EXPECT_EQ(mails[0].Headers.at("subject"), "third");
    EXPECT_EQ(mails[1].Headers.at("subject"), "second");
    EXPECT_EQ(mails[2].Headers.at("subject"), "first");
    for (const TReceivedMail& mail : mails) {
        // Every message has the session number of the first, so all three went over one
        // connection.
        EXPECT_EQ(mail.Session, mails[0].Session);
        // The server reports the decoded header, so the quotes BuildMail puts around the name do
        // not appear.
        EXPECT_EQ(mail.Headers.at("from"), "Orlo Reminder <orlo@example.org>");
        EXPECT_EQ(mail.Headers.at("reply-to"), "Orlo Reminder <orlo@example.org>");
        EXPECT_EQ(mail.Headers.at("to"), "ann@example.org");
    }
    EXPECT_THAT(queue_.GetQueue(), IsEmpty());
    EXPECT_THAT(prompt_.Errors, IsEmpty());
}

TEST_F(TMMailQueueTest, send_showsSendingThenClientTextsThenClearsTheStatus)
{
    queue_.QueueMail("ann@example.org", "hello", {"body"});
    SendAndWait();

    // At least "Sending message...", one client text and the final empty text that clears the
    // status.
    ASSERT_THAT(status_, SizeIs(::testing::Ge(3u)));
    EXPECT_EQ(status_.front(), "Sending message...");
    EXPECT_EQ(status_.back(), "");
    // Every text between the first and the last must be a client text with the "SMTP: " prefix.
    for (std::size_t i = 1; i + 1 < status_.size(); ++i)
        EXPECT_THAT(status_[i], StartsWith("SMTP: "));
    EXPECT_THAT(status_, Contains("SMTP: Connected"));
    EXPECT_FALSE(queue_.IsSending());
}

// An empty host gives one warning, drops both queued messages and starts no send.
TEST_F(TMMailQueueTest, missingHost_warnsOnceAndDropsTheQueue)
{
    TSMTPSettings settings = queue_.GetSettings();
    settings.Host.clear();
    queue_.SetSettings(settings);
    queue_.QueueMail("ann@example.org", "lost", {"x"});
    queue_.QueueMail("bob@example.org", "lost too", {"y"});
    queue_.SendQueuedMail();

    EXPECT_THAT(prompt_.Warnings,
                ElementsAre("You need to fill SMTP Options (Tools->Options->SMTP), before sending email."));
    EXPECT_THAT(queue_.GetQueue(), IsEmpty());
    EXPECT_FALSE(queue_.IsSending());

    settings.Host = "127.0.0.1";
    queue_.SetSettings(settings);
    // After the host is restored, another send finds nothing to send, which shows the earlier
    // messages were dropped and not kept.
    queue_.SendQueuedMail(); // nothing from before is left to send
    EXPECT_FALSE(queue_.IsSending());
    EXPECT_THAT(server_.Received(), IsEmpty());
    EXPECT_THAT(prompt_.Warnings, SizeIs(1));
}

// A refused connection ends the send with one error box for both messages, and the queue is
// emptied.
TEST_F(TMMailQueueTest, refusedConnection_showsTheErrorBoxWithTheLibrarysMessage)
{
    queue_.SetSettings(SettingsFor(ClosedPort()));
    queue_.QueueMail("ann@example.org", "a", {"x"});
    queue_.QueueMail("ann@example.org", "b", {"y"});
    SendAndWait();

    ASSERT_THAT(prompt_.Errors, SizeIs(1));
    EXPECT_THAT(prompt_.Errors[0],
                AllOf(StartsWith("Error while trying to send email.\r(Failed to connect to 127.0.0.1 port "),
                      HasSubstr("Couldn't connect to server)\r"),
                      EndsWith(")\rThe error can occur with failing internet connections or wrong SMTP "
                               "options(Tools->Options->SMTP).")));
    EXPECT_THAT(queue_.GetQueue(), IsEmpty());
    EXPECT_EQ(status_.back(), "");
}

// Newest first, the message with a line break in its subject is tried first, and its refusal does
// not stop the other one.
TEST_F(TMMailQueueTest, refusedMessage_errorBoxSaysWhyAndTheOthersAreSent)
{
    queue_.QueueMail("ann@example.org", "fine", {"x"});
    queue_.QueueMail("ann@example.org", "Hi\r\nBcc: victim@example.org", {"y"});
    SendAndWait();

    ASSERT_THAT(prompt_.Errors, SizeIs(1));
    EXPECT_THAT(prompt_.Errors[0], HasSubstr("(The subject contains a line break or NUL character.)"));
    const auto mails = server_.Received();
    ASSERT_THAT(mails, SizeIs(1));
    EXPECT_EQ(mails[0].Headers.at("subject"), "fine");
}

// A silent server with a 1 s timeout keeps the first send running while a second mail is queued.
TEST_F(TMMailQueueTest, whileSending_aSecondSendReturnsAndNewMailWaitsForTheNextSend)
{
    TSilentServer silent;
    TSMTPSettings hanging = SettingsFor(silent.Port());
    hanging.ResponseTimeoutSeconds = 1;
    queue_.SetSettings(hanging);
    queue_.QueueMail("ann@example.org", "in the failing send", {"x"});
    queue_.SendQueuedMail();
    ASSERT_TRUE(queue_.IsSending());

    queue_.QueueMail("ann@example.org", "queued meanwhile", {"y"});
    // While a send runs, the new mail stays in the queue and is not added to the running send.
    queue_.SendQueuedMail(); // returns at once, leaving the queue as it is
    EXPECT_THAT(queue_.GetQueue(), SizeIs(1));
    // The failed send finishes after about the 1 s timeout.
    ASSERT_TRUE(loop_.RunUntil([&] { return finished_ == 1; }));
    EXPECT_THAT(prompt_.Errors, SizeIs(1));
    ASSERT_THAT(queue_.GetQueue(), SizeIs(1)); // kept, not dropped with the failed send

    // Only the mail queued during the failed send is delivered, which shows it was kept apart from
    // the failed one.
    queue_.SetSettings(SettingsFor(server_.Port("plain")));
    SendAndWait();
    const auto mails = server_.Received();
    ASSERT_THAT(mails, SizeIs(1));
    EXPECT_EQ(mails[0].Headers.at("subject"), "queued meanwhile");
}

// This queue has its own prompt and status so that after its destruction nothing it posted can
// reach the fixture's queue.
TEST_F(TMMailQueueTest, destroyedWhileSending_stopsAndReportsNothing)
{
    TSilentServer silent;
    TSMTPSettings hanging = SettingsFor(silent.Port());
    // The wait for the silent server is 600 s, so the test relies on destruction to end the send.
    hanging.ResponseTimeoutSeconds = 600; // only the cancel ends it in the test's time
    TRecordingPrompt prompt;
    std::vector<std::string> status;
    {
        TTMMailQueue queue(
            prompt, [&status](const std::string& text) { status.push_back(text); }, loop_.Poster());
        queue.SetSettings(hanging);
        queue.QueueMail("ann@example.org", "never sent", {"x"});
        queue.SendQueuedMail();
        ASSERT_TRUE(queue.IsSending());
    } // cancels the transfer and waits for its thread
    // Counts what was shown before any posted callbacks run, so late status texts would show up as
    // a larger count.
    const std::size_t shownBefore = status.size();
    loop_.RunUntil([] { return false; }, std::chrono::seconds(0)); // runs what it posted
    EXPECT_THAT(prompt.Errors, IsEmpty());
    EXPECT_EQ(status.size(), shownBefore);
}

// The SMTP client against a real server on loopback (tests/mail/smtp_test_server.py).
#include "SmtpTestServer.h"

#include "mail/TMMailBatch.h"
#include "mail/TMSMTPSettingsCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>

using namespace orlo;
using namespace orlo::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Each test starts its own SMTP test server, and the progress texts of all sends in the test are
// collected in progress_.
class TMSMTPDelivery : public ::testing::Test {
protected:
    // Fills host, port, test credentials and the server's CA file for one listener, with a 20 s
    // timeout.
    TSMTPSettings SettingsFor(const std::string& listener, int type) const
    {
        TSMTPSettings settings;
        settings.Host = "127.0.0.1";
        settings.Port = server_.Port(listener);
        settings.User = TSmtpTestServer::User;
        settings.Password = TSmtpTestServer::Password;
        settings.Type = type;
        settings.SenderEMail = "orlo@example.org";
        settings.SenderName = "Orlo Reminder";
        settings.CAFile = server_.CAFile();
        settings.ResponseTimeoutSeconds = 20;
        if (listener == "implicit")
            settings.ImplicitTLSPort = settings.Port; // stands in for 465
        return settings;
    }

    // Sends a batch with no cancel flag and the current time, and returns the error texts, which
    // are empty when all went through.
    std::vector<std::string> Send(const TSMTPSettings& settings, const std::vector<TEMailMsgInfo>& batch)
    {
        return SendMailBatch(
            settings, batch, [this](const std::string& text) { progress_.push_back(text); }, nullptr,
            std::time(nullptr));
    }

    TSmtpTestServer server_;
    std::vector<std::string> progress_;
};

const TEMailMsgInfo Reminder{"Reminder: Work\\Report (Due on: )", {"first line", "second line"}, "ann@example.org"};

} // namespace

TEST_F(TMSMTPDelivery, plainDelivery_carriesTheMessageFieldsAndNoBcc)
{
    // The plain listener without authentication must receive the message with no TLS and no login.
    ASSERT_THAT(Send(SettingsFor("plain", SMTPTypeNone), {Reminder}), IsEmpty());

    const auto mails = server_.Received();
    ASSERT_EQ(mails.size(), 1u);
    const TReceivedMail& mail = mails[0];
    EXPECT_FALSE(mail.TLS);
    EXPECT_EQ(mail.Login, "");
    EXPECT_EQ(mail.MailFrom, "orlo@example.org");
    EXPECT_THAT(mail.RcptTos, ElementsAre("ann@example.org"));
    EXPECT_EQ(mail.Headers.at("from"), "Orlo Reminder <orlo@example.org>");
    EXPECT_EQ(mail.Headers.at("reply-to"), "Orlo Reminder <orlo@example.org>");
    EXPECT_EQ(mail.Headers.at("to"), "ann@example.org");
    EXPECT_EQ(mail.Headers.at("subject"), "Reminder: Work\\Report (Due on: )");
    EXPECT_EQ(mail.Headers.count("date"), 1u);
    // There is no Bcc header, and Reply-To appears exactly once.
    EXPECT_THAT(mail.HeaderNames, Not(Contains("Bcc")));
    EXPECT_EQ(std::count(mail.HeaderNames.begin(), mail.HeaderNames.end(), "Reply-To"), 1);
    EXPECT_EQ(mail.BodyType, "text/plain");
    EXPECT_EQ(mail.BodyEncoding, "7bit");
    EXPECT_EQ(mail.BodyDisposition, "inline");
    EXPECT_EQ(mail.Body, "first line\r\nsecond line");
    EXPECT_THAT(progress_, Contains("Connected"));
}

TEST_F(TMSMTPDelivery, transports_useTLSAndLoginAsTheTypeAndPortSay)
{
    struct Case {
        const char* listener;
        int type;
        bool tls;
        bool login;
    };
    // Each case gives a listener, an authentication type, and the TLS and login the server must
    // report.
    const Case cases[] = {
        {"starttls", SMTPTypeLoginTLS, true, true}, // STARTTLS with AUTH
        {"starttls", SMTPTypeLogin, true, true}, // upgraded because the server offers it
        {"implicit", SMTPTypeNone, true, false}, // TLS from the first byte
        {"implicit", SMTPTypeLogin, true, true},
        {"plain", SMTPTypeLogin, false, true}, // no STARTTLS offered: Login goes on without
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listener) + " type " + std::to_string(c.type));
        // Received lists every message of this test's server, so each case compares against the
        // count taken before its own send.
        const std::size_t before = server_.Received().size();
        ASSERT_THAT(Send(SettingsFor(c.listener, c.type), {Reminder}), IsEmpty());
        const auto mails = server_.Received();
        ASSERT_EQ(mails.size(), before + 1);
        EXPECT_EQ(mails.back().Listener, c.listener);
        EXPECT_EQ(mails.back().TLS, c.tls);
        EXPECT_EQ(mails.back().Login, c.login ? TSmtpTestServer::User : "");
    }
}

TEST_F(TMSMTPDelivery, twoRecipients_receiveOneMessageWithTheSameToText)
{
    TEMailMsgInfo message = Reminder;
    message.Recipients = "ann@example.org, bob@example.org";
    ASSERT_THAT(Send(SettingsFor("starttls", SMTPTypeLoginTLS), {message}), IsEmpty());

    const auto mails = server_.Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_THAT(mails[0].RcptTos, ElementsAre("ann@example.org", "bob@example.org"));
    EXPECT_EQ(mails[0].Headers.at("to"), "ann@example.org, bob@example.org");
}

TEST_F(TMSMTPDelivery, nonAsciiSubjectBodyAndName_arriveIntact)
{
    TSMTPSettings settings = SettingsFor("starttls", SMTPTypeLoginTLS);
    settings.SenderName = "Zoë Łukasiewicz";
    const std::string longLine(1200, 'x');
    // A 1200-byte line exceeds 998, lines start with a dot or are a lone dot, and "=" appears; the
    // body must still arrive unchanged after quoted-printable decoding.
    const TEMailMsgInfo message{"Erinnerung: Bücher zurückgeben — 期限 😀",
                                {"Grüße aus Köln", ".a line starting with a dot", ".", longLine, "tail = end"},
                                "ann@example.org"};
    ASSERT_THAT(Send(settings, {message}), IsEmpty());

    const auto mails = server_.Received();
    ASSERT_EQ(mails.size(), 1u);
    const TReceivedMail& mail = mails[0];
    EXPECT_EQ(mail.Headers.at("subject"), message.Subject);
    EXPECT_EQ(mail.Headers.at("from"), "Zoë Łukasiewicz <orlo@example.org>");
    EXPECT_EQ(mail.BodyCharset, "utf-8");
    EXPECT_EQ(mail.BodyEncoding, "quoted-printable");
    EXPECT_EQ(mail.Body, "Grüße aus Köln\r\n.a line starting with a dot\r\n.\r\n" + longLine + "\r\ntail = end");
    // The raw message must carry no byte with the high bit set.
    for (char c : mail.Raw) // everything on the wire is 7-bit
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(TMSMTPDelivery, failures_endWithTheLibrarysMessageAndDeliverNothing)
{
    struct Case {
        const char* name;
        TSMTPSettings settings;
        const char* message; // a part of the library's or our own message
    };
    // With no CA file, the server's certificate from the test CA must be rejected.
    TSMTPSettings noCA = SettingsFor("starttls", SMTPTypeLoginTLS);
    noCA.CAFile.clear();
    TSMTPSettings otherCA = SettingsFor("starttls", SMTPTypeLoginTLS);
    otherCA.CAFile = server_.OtherCAFile();
    TSMTPSettings wrongPassword = SettingsFor("starttls", SMTPTypeLoginTLS);
    wrongPassword.Password = "wrong";
    TSMTPSettings refused = SettingsFor("plain", SMTPTypeNone);
    refused.Port = ClosedPort();
    // Type 7 is not one of the known authentication types.
    TSMTPSettings badType = SettingsFor("plain", 7);
    TSMTPSettings badHost = SettingsFor("plain", SMTPTypeNone);
    badHost.Host = "mail server/x";
    TSMTPSettings implicitWithoutTLS = SettingsFor("implicit", SMTPTypeNone);
    // ImplicitTLSPort differs from the port used, so the client speaks plain SMTP to the TLS
    // listener and waits 1 s for a greeting.
    implicitWithoutTLS.ImplicitTLSPort = 465; // so plain SMTP meets a TLS server
    implicitWithoutTLS.ResponseTimeoutSeconds = 1; // it waits for a greeting that never comes

    // Each case pairs broken settings with a fragment the single error text must contain.
    const Case cases[] = {
        {"Login(TLS) without STARTTLS offered", SettingsFor("plain", SMTPTypeLoginTLS), "STARTTLS"},
        {"certificate from an unknown CA", noCA, "certificate"},
        {"certificate from another CA", otherCA, "certificate"},
        {"certificate for another host name", SettingsFor("badname", SMTPTypeLoginTLS), "host name"},
        {"wrong password", wrongPassword, "Login denied"},
        {"connection refused", refused, "Couldn't connect to server"},
        {"unknown authentication type", badType, "type 7 is not known"},
        {"host that is no host name", badHost, "not a valid host name"},
        {"plain SMTP to a TLS port", implicitWithoutTLS, "timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errors = Send(c.settings, {Reminder});
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(c.message));
        EXPECT_FALSE(errors[0].empty());
        // The server's list accumulates over all cases, so it staying empty shows that no failing
        // case delivered anything.
        EXPECT_THAT(server_.Received(), IsEmpty());
    }
}

TEST_F(TMSMTPDelivery, messageWithLineBreakInAHeader_isRefusedWhileTheOthersGo)
{
    const TEMailMsgInfo badSubject{"Hi\r\nBcc: victim@example.org", {"x"}, "ann@example.org"};
    const TEMailMsgInfo badRecipient{"Hi", {"x"}, "ann@example.org\r\nRCPT TO:<victim@example.org>"};
    // The test expects the errors in reverse batch order while only the valid message is
    // delivered.
    const auto errors = Send(SettingsFor("plain", SMTPTypeNone), {Reminder, badSubject, badRecipient});

    EXPECT_THAT(errors, ElementsAre("The recipient list contains a line break or NUL character.",
                                    "The subject contains a line break or NUL character."));
    const auto mails = server_.Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_THAT(mails[0].RcptTos, ElementsAre("ann@example.org"));
    // The address from the recipient text after the line break must appear nowhere in the
    // delivered message.
    EXPECT_EQ(mails[0].Raw.find("victim"), std::string::npos);
}

TEST_F(TMSMTPDelivery, passwordNeverReachesAFile)
{
    ASSERT_THAT(Send(SettingsFor("starttls", SMTPTypeLoginTLS), {Reminder}), IsEmpty());
    ASSERT_EQ(server_.Received().size(), 1u);
    // Searches every file the server wrote, such as the mail JSON files and server.log, for the
    // test password.
    EXPECT_FALSE(AnyFileContains(server_.Folder(), TSmtpTestServer::Password));
    for (const std::string& text : progress_)
        EXPECT_THAT(text, Not(HasSubstr(TSmtpTestServer::Password)));
}

// A silent server with a 600 s timeout keeps the send waiting until the cancel flag is set.
TEST_F(TMSMTPDelivery, cancelling_endsAWaitForASilentServer)
{
    TSilentServer silent;
    TSMTPSettings settings = SettingsFor("plain", SMTPTypeNone);
    settings.Port = silent.Port();
    settings.ResponseTimeoutSeconds = 600; // only the cancel can end it in time
    std::atomic<bool> cancel{false};
    std::atomic<bool> connecting{false};
    std::vector<std::string> errors;
    // The progress callback sets connecting, so the cancel is set only once the send has started.
    std::thread sender([&] {
        errors = SendMailBatch(
            settings, {Reminder}, [&](const std::string&) { connecting = true; }, &cancel, 0);
    });
    while (!connecting)
        std::this_thread::yield();
    cancel = true;
    sender.join();
    // Cancelling ends the send with exactly one error text.
    EXPECT_THAT(errors, ElementsAre("Sending was cancelled."));
}

TEST_F(TMSMTPDelivery, smtpTest_sendsTheTestMessageToTheSender)
{
    std::vector<std::string> texts;
    // The test sends one message from the sender to the sender's own address and returns "OK" on
    // success.
    const std::string result = RunSMTPTest(SettingsFor("starttls", SMTPTypeLoginTLS),
                                           [&texts](const std::string& text) { texts.push_back(text); });
    EXPECT_EQ(result, "OK");
    EXPECT_THAT(texts, Contains("Connected"));

    const auto mails = server_.Received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_THAT(mails[0].RcptTos, ElementsAre("orlo@example.org"));
    EXPECT_EQ(mails[0].Headers.at("subject"), "Subject");
    EXPECT_EQ(mails[0].Body, "Test Message");

    TSMTPSettings wrong = SettingsFor("starttls", SMTPTypeLoginTLS);
    wrong.Password = "wrong";
    // A wrong password returns the library's login error instead of "OK", and the call also
    // accepts a null progress callback.
    EXPECT_THAT(RunSMTPTest(wrong, nullptr), HasSubstr("Login denied"));
}

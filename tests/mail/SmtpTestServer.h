#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orlo::test {

// A message as the test server received and decoded it.
struct TReceivedMail {
    std::string Listener; // "plain", "starttls", "implicit", "badname"
    int Session = 0; // numbered per connection
    bool TLS = false;
    std::string Login; // the authenticated user, empty without AUTH
    std::string MailFrom;
    std::vector<std::string> RcptTos;
    std::string Raw;
    std::map<std::string, std::string> Headers; // lower-case names, decoded values
    std::vector<std::string> HeaderNames;
    std::string Body, BodyType, BodyCharset, BodyEncoding, BodyDisposition;
};

// The Python SMTP server of smtp_test_server.py (aiosmtpd, Debian's /usr/bin/python3) in a
// temporary folder, with its own test CA; started by the constructor, stopped by the
// destructor.
class TSmtpTestServer {
public:
    static constexpr const char* User = "mailer";
    static constexpr const char* Password = "pw-7Hq2-never-in-files";

    TSmtpTestServer();
    ~TSmtpTestServer();
    TSmtpTestServer(const TSmtpTestServer&) = delete;
    TSmtpTestServer& operator=(const TSmtpTestServer&) = delete;

    int Port(const std::string& listener) const { return ports_.at(listener); }
    const std::string& CAFile() const { return caFile_; }
    const std::string& OtherCAFile() const { return otherCaFile_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::vector<TReceivedMail> Received() const; // in order of arrival

private:
    std::filesystem::path folder_;
    std::map<std::string, int> ports_;
    std::string caFile_, otherCaFile_;
    int pid_ = -1;
};

// A loopback port that accepts connections (the kernel completes them) but never answers.
class TSilentServer {
public:
    TSilentServer();
    ~TSilentServer();
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port on which nothing listens: connecting is refused.
int ClosedPort();

// True when any file below `folder` contains `text`.
bool AnyFileContains(const std::filesystem::path& folder, const std::string& text);

} // namespace orlo::test

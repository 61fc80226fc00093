/*
 * Starts the Python SMTP test server script as a child process in a fresh temporary folder and
 * reads back where it listens. The constructor passes the test user and password through the
 * child's environment. It then waits for the script to write ready.json, which holds the listener
 * ports and CA file paths, and the destructor stops the child and deletes the folder. Received
 * turns the JSON files the server writes under mail/ into TReceivedMail values. TSilentServer,
 * ClosedPort and AnyFileContains give the tests a port that never answers, a port that refuses
 * connections, and a text search over a folder.
 */
#include "SmtpTestServer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

// The process environment, copied so the child server inherits it with the test credentials added.
extern char** environ;

namespace orlo::test {

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing or unreadable file yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QJsonObject ReadJson(const std::filesystem::path& path)
{
    const std::string text = ReadFile(path);
    // Text that is not a JSON object yields an empty object, so every field read from it comes out
    // empty, zero or false.
    return QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size()))).object();
}

// A value that is not a JSON string gives an empty string.
std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

std::filesystem::path MakeTempFolder()
{
    // mkdtemp replaces the six X characters in the buffer itself, so it needs the writable data()
    // of a local string.
    std::string pattern = (std::filesystem::temp_directory_path() / "orlotask-mail-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Port 0 asks the kernel for any free port; htons and htonl put port and address in network byte
// order.
sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Reads back the port the kernel picked when the socket was bound to port 0, converted to host
// byte order.
int BoundPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

TSmtpTestServer::TSmtpTestServer() : folder_(MakeTempFolder())
{
    // envp points into these strings, so nothing may be added to environment once the pointers are
    // taken.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(std::string("SMTP_TEST_USER=") + User);
    environment.push_back(std::string("SMTP_TEST_PASSWORD=") + Password);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The script path comes from the ORLOTASK_SMTP_TEST_SERVER macro, and the temporary folder is
    // the script's only argument.
    std::string python = "/usr/bin/python3";
    std::string script = ORLOTASK_SMTP_TEST_SERVER;
    std::string folder = folder_.string();
    char* argv[] = {python.data(), script.data(), folder.data(), nullptr};
    // The server's own log (handshakes our client refuses, ...) goes to a file, not the test's output.
    const std::string log = (folder_ / "server.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 is opened on the log file with mode 0600 and the file is
    // truncated on each start.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error goes to the same log file as standard output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn reports failure through its return value, not through errno.
    const int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start the SMTP test server");
    pid_ = pid;

    // Polls every 20 ms for up to 30 s until the script writes ready.json.
    const auto ready = folder_ / "ready.json";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(ready)) {
        int status = 0;
        // With WNOHANG, waitpid returns the pid only once the child has already exited, which here
        // means it died before becoming ready.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("the SMTP test server stopped at start");
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the SMTP test server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const QJsonObject info = ReadJson(ready);
    // Each key of "ports" is a listener name mapped to its port, which Port(listener) later looks
    // up.
    const QJsonObject ports = info["ports"].toObject();
    for (auto it = ports.begin(); it != ports.end(); ++it)
        ports_[it.key().toStdString()] = it.value().toInt();
    caFile_ = Text(info["ca"]);
    otherCaFile_ = Text(info["other_ca"]);
}

TSmtpTestServer::~TSmtpTestServer()
{
    // pid_ is positive only after a successful start.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the terminated child so the folder is not removed while the server may
        // still be writing to it.
        waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<TReceivedMail> TSmtpTestServer::Received() const
{
    std::vector<std::filesystem::path> files;
    // Each received message is one .json file under mail/; a missing mail folder makes the
    // iterator throw.
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "mail"))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified, so sorting by file name gives a repeatable order.
    std::sort(files.begin(), files.end());

    std::vector<TReceivedMail> mails;
    for (const auto& file : files) {
        const QJsonObject o = ReadJson(file);
        TReceivedMail mail;
        mail.Listener = Text(o["listener"]);
        mail.Session = o["session"].toInt();
        mail.TLS = o["tls"].toBool();
        mail.Login = Text(o["login"]);
        mail.MailFrom = Text(o["mail_from"]);
        for (const QJsonValue& to : o["rcpt_tos"].toArray())
            mail.RcptTos.push_back(Text(to));
        mail.Raw = Text(o["raw"]);
        const QJsonObject headers = o["headers"].toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            mail.Headers[it.key().toStdString()] = Text(it.value());
        for (const QJsonValue& name : o["header_names"].toArray())
            mail.HeaderNames.push_back(Text(name));
        mail.Body = Text(o["body"]);
        mail.BodyType = Text(o["body_type"]);
        mail.BodyCharset = Text(o["body_charset"]);
        mail.BodyEncoding = Text(o["body_encoding"]);
        mail.BodyDisposition = Text(o["body_disposition"]);
        mails.push_back(std::move(mail));
    }
    return mails;
}

TSilentServer::TSilentServer()
{
    // The socket is bound and listened on but never accepted, so the kernel completes up to the
    // backlog of connections and nothing ever replies.
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    // The || chain stops at the first failure, so bind and listen run only on a valid descriptor.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0)
        throw std::runtime_error("cannot open the silent test port");
    port_ = BoundPort(fd_);
}

TSilentServer::~TSilentServer()
{
    // Closing the descriptor releases the port and drops any pending connections.
    close(fd_);
}

int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    // Binding to port 0 reserves a kernel-chosen free port just long enough to learn its number.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int port = BoundPort(fd);
    close(fd); // bound but never listening: the port is free and refuses connections
    return port;
}

bool AnyFileContains(const std::filesystem::path& folder, const std::string& text)
{
    // Walks every subfolder and reads each regular file in full before searching it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && ReadFile(entry.path()).find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace orlo::test

#pragma once

#include "mail/TMMailMessage.h"
#include "mail/TMSMTPSettings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace orlo {

// One SMTP session on libcurl: the first Send connects (TLS and login as the settings say),
// later sends reuse the connection, destruction ends the session. Blocking: run it off the UI
// thread. Not thread-safe; one connection belongs to one thread.
//
// Transport: port 465 (ImplicitTLSPort) speaks TLS from the start; otherwise Type 2 requires
// STARTTLS, Type 1 uses it when the server offers it, Type 0 neither logs in nor switches to
// TLS. TLS is 1.2 or later, with the certificate and host name verified against the system's
// CA certificates and the settings' extra CA file.
class TTMSMTPConnection {
public:
    using TProgress = std::function<void(const std::string&)>;

    // `progress` receives the client's status texts ("Connecting to ...", "Connected", ...).
    // While `cancel` (optional) is true, a running transfer stops with an error.
    TTMSMTPConnection(const TSMTPSettings& settings, TProgress progress, const std::atomic<bool>* cancel = nullptr);
    ~TTMSMTPConnection();
    TTMSMTPConnection(const TTMSMTPConnection&) = delete;
    TTMSMTPConnection& operator=(const TTMSMTPConnection&) = delete;

    // Throws EMailError with the library's message when the server cannot be reached, TLS or
    // the login fails or the server refuses the message. After an error the connection is
    // closed; a further Send connects again.
    void Send(const TTMBuiltMail& mail);

private:
    struct TSession;
    std::unique_ptr<TSession> session_;
};

} // namespace orlo

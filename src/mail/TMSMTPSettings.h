#pragma once

#include <string>

namespace orlo {

// The "Type" option: how the client logs in and whether it must switch to TLS first.
enum TSMTPType : int {
    SMTPTypeNone = 0, // no authentication
    SMTPTypeLogin = 1, // user and password; STARTTLS when the server offers it
    SMTPTypeLoginTLS = 2, // user and password after a STARTTLS that must succeed
};

// Everything the mail client needs, copied from the options (the "Options_SMTP" group) so that
// the mail layer does not depend on the options object: one field per SMTP getter of the
// options, plus the transport's fixed values below them.
struct TSMTPSettings {
    std::string Host; // empty: mail is not configured
    int Port = 25;
    std::string User;
    std::string Password; // held in memory only
    int Type = SMTPTypeLogin;
    std::string SenderEMail;
    std::string SenderName;
    std::string CAFile; // an extra CA bundle trusted besides the system's CA certificates
    int ImplicitTLSPort = 465; // the port on which the server speaks TLS from the first byte
    long ConnectTimeoutSeconds = 30;
    long ResponseTimeoutSeconds = 60; // the longest wait for any one server reply
};

} // namespace orlo

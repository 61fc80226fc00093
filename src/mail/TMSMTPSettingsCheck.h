#pragma once

#include "mail/TMSMTPSettings.h"

#include <atomic>
#include <functional>
#include <string>

namespace orlo {

inline constexpr const char* SMTPTestSubject = "Subject";
inline constexpr const char* SMTPTestBody = "Test Message";
inline constexpr const char* SMTPTestPassed = "OK";

// The options dialog's SMTP test: sends "Test Message" with the subject "Subject" from the
// sender to the sender (as a blind copy), with the settings on the page rather than the stored
// options. Returns "OK", or the error's message. `progress` gets the client's status texts.
// Blocking: a dialog runs it on a worker thread and posts the texts back.
std::string RunSMTPTest(const TSMTPSettings& settings, const std::function<void(const std::string&)>& progress,
                        const std::atomic<bool>* cancel = nullptr);

} // namespace orlo

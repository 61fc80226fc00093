#pragma once

#include "mail/TEMailMsgInfo.h"
#include "mail/TMSMTPSettings.h"

#include <atomic>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace orlo {

// Sends `batch` from the last message to the first over one SMTP connection and returns the
// failures' messages (empty when all went out). A message that cannot be built (a line break
// in its subject, no recipient...) is skipped and reported; the others still go. A connection
// or server error ends the batch: the messages not yet sent are dropped. Blocking; `progress`
// gets the client's status texts on the calling thread.
std::vector<std::string> SendMailBatch(const TSMTPSettings& settings, const std::vector<TEMailMsgInfo>& batch,
                                       const std::function<void(const std::string&)>& progress,
                                       const std::atomic<bool>* cancel, std::time_t date);

} // namespace orlo

#pragma once

#include <string>
#include <vector>

namespace orlo {

// One queued e-mail. The body lines are joined with CR LF when the message is sent.
struct TEMailMsgInfo {
    std::string Subject;
    std::vector<std::string> Lines;
    std::string Recipients; // one or more addresses separated by commas
};

} // namespace orlo

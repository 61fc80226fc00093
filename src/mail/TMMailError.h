#pragma once

#include <stdexcept>
#include <string>

namespace orlo {

// A message that could not be built or sent. The text is meant for the user: it is what the
// error box shows between its parentheses.
class EMailError : public std::runtime_error {
public:
    explicit EMailError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace orlo

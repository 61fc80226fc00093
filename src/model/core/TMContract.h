#pragma once

#include <stdexcept>
#include <string>

namespace orlo {

// A programming error: a call that breaks an operation's contract (a null owner, a wrong
// class, a duplicate registration). The message names the source unit; the operation has no
// further effect.
class EContractViolation : public std::logic_error {
public:
    EContractViolation(std::string unit, const std::string& what);
    const std::string& Unit() const noexcept { return unit_; }

private:
    std::string unit_;
};

// Throws EContractViolation naming `unit` when `condition` is false.
inline void TMRequire(bool condition, const char* unit, const char* what)
{
    if (!condition)
        throw EContractViolation(unit, what);
}

} // namespace orlo

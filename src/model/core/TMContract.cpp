/*
 * Defines the exception thrown when a call breaks an operation's contract.
 */
#include "model/core/TMContract.h"

namespace orlo {

EContractViolation::EContractViolation(std::string unit, const std::string& what)
    : std::logic_error(unit + ": " + what), unit_(std::move(unit))
{}

} // namespace orlo

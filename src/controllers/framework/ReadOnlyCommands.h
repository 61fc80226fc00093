#pragma once

#include <functional>
#include <span>

#include "controllers/framework/CommandSet.h"

namespace orlo {

// The commands that change the database: all of them stay disabled while it is open read-only.
std::span<const TCommand> ChangingCommands();

// Keeps every changing command disabled while `isReadOnly` says so, whoever updates it: a
// controller's rule that enables one is overruled at once, so no ordering of the idle-time
// updates can let a change through.
void GuardChangingCommands(TCommandSet& commands, std::function<bool()> isReadOnly);

} // namespace orlo

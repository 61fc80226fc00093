#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orlo {
class ITMTask;
}

namespace orlo::test {

// A database file's bytes as the model itself writes them: one task in "My Tasks" for each
// name, in order, given the rest of its content by `fill` (with its place in `names`).
std::vector<std::uint8_t> DatabaseWith(const std::vector<std::string>& names,
                                       const std::function<void(ITMTask& task, std::size_t index)>& fill = {});

} // namespace orlo::test

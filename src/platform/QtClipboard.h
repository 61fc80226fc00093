#pragma once

#include "model/core/TMServices.h"

namespace orlo {

// Copied tasks on the system clipboard, under a private MIME type.
class TQtClipboard final : public ITMClipboard {
public:
    static constexpr const char* TaskMimeType = "application/x-orlotask-tasks";

    void SetTaskData(const std::vector<std::uint8_t>& bytes) override;
    std::optional<std::vector<std::uint8_t>> GetTaskData() const override;
    bool HasTaskData() const override;
    void SetTasks(const std::vector<std::uint8_t>& bytes, const std::string& plainText) override;
};

} // namespace orlo

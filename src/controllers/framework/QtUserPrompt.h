#pragma once

#include <QPointer>
#include <QWidget>

#include "model/core/TMServices.h"

namespace orlo {

// The model's questions and messages as modal message boxes over the active window.
class TQtUserPrompt final : public ITMUserPrompt {
public:
    bool Question(const std::string& text) override;
    void Information(const std::string& text) override;
    void Warning(const std::string& text) override;
    void Error(const std::string& text) override;
};

} // namespace orlo

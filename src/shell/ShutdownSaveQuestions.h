#pragma once

#include "shell/ShutdownSave.h"

class QWidget;

namespace orlo {

// The questions of a failed save at shutdown as a message box and a file dialog.
class TShutdownSaveQuestions final : public IShutdownSaveQuestions {
public:
    explicit TShutdownSaveQuestions(QWidget* parent) : parent_(parent) {}

    TShutdownSaveChoice AskAfterFailedSave(const std::string& reason) override;
    std::string AskFileToSaveTo() override;
    void Error(const std::string& text) override;

private:
    QWidget* parent_;
};

} // namespace orlo

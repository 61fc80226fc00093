#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace orlo {

class TTMFacade;

// What the user chooses when the database cannot be saved as the program ends.
enum class TShutdownSaveChoice { Retry, SaveElsewhere, Discard, Closed };

// The questions of an interactive shutdown whose save failed.
class IShutdownSaveQuestions {
public:
    virtual ~IShutdownSaveQuestions() = default;
    // Closed when the box went away without an answer (a shutdown signal closed it).
    virtual TShutdownSaveChoice AskAfterFailedSave(const std::string& reason) = 0;
    // The file to save a copy to; empty when the user cancelled.
    virtual std::string AskFileToSaveTo() = 0;
    virtual void Error(const std::string& text) = 0;
};

// Saves the database as the program ends: a final compaction, after which the file alone holds
// everything (a background compaction must have ended before), and any edit a failed journal
// append kept in memory. A failed save is tried once more at once (the cause may have gone); if
// it still fails, an interactive shutdown asks the user to retry, to save a copy elsewhere or to
// discard the changes, while a shutdown by a signal (or one whose question a signal closed)
// writes a recovery copy into `recoveryFolder` and says on `err` where it is. The journal is
// not trusted to keep the edits then: the file it continues may be what failed. True when the
// database or a copy of it was saved, or the user chose to discard.
struct TShutdownSave {
    TTMFacade& Facade;
    std::string RecoveryFolder;
    std::ostream& Err;
    std::function<bool()> SignalDriven; // asked again after every question

    bool Run(IShutdownSaveQuestions* questions);

private:
    bool TrySave(std::string& reason);
    bool SaveCopy(const std::string& file, std::string& reason);
    bool WriteRecoveryCopy(const std::string& reason);
};

} // namespace orlo

/*
 * Runs the database save at program end and its fallbacks. Run does nothing when the facade is
 * closed, and otherwise calls TrySave up to twice. TrySave compacts in the foreground, then
 * appends again any edits still counted as unsaved. If both attempts fail, an interactive shutdown
 * loops over the user's answers: retry, write a copy through SaveCopy, or discard. Once a signal
 * drives the shutdown, or no questions object exists, WriteRecoveryCopy writes a timestamped copy
 * into RecoveryFolder and reports on Err. The reason string, passed by reference, carries the
 * latest failure text into every question and message.
 */
#include "shell/ShutdownSave.h"

#include <ctime>
#include <filesystem>

#include "model/core/TMFacade.h"
#include "shell/BackgroundCompaction.h"
#include "storage/DatabaseFile.h"

namespace orlo {

bool TShutdownSave::TrySave(std::string& reason)
{
    // The final compaction: afterwards the database file alone holds everything. It writes
    // the edits a failed journal append kept in memory too; should the facade still count
    // some as unsaved, they are appended once more before anything is given up.
    reason = CompactInForeground(Facade);
    // A non-empty reason from the compaction is the failure itself, so the unsaved-edit retry is
    // skipped and that reason is kept.
    if (!reason.empty())
        return false;
    // RetryUnsaved runs only while edits still count as unsaved. If it fails without a recorded
    // LastError, a generic text keeps reason non-empty for the caller's messages.
    if (Facade.GetSaveState().Unsaved && !Facade.RetryUnsaved()) {
        reason = Facade.GetSaveState().LastError.empty() ? "the changes could not be written"
                                                         : Facade.GetSaveState().LastError;
        return false;
    }
    return true;
}

bool TShutdownSave::SaveCopy(const std::string& file, std::string& reason)
{
    try {
        // Opening ReadWrite locks the copy's path and clears leftover temporaries beside it. Any
        // exception from opening or writing becomes the reason text instead of ending the
        // shutdown.
        TDatabaseFile copy(file, TDatabaseFile::TAccess::ReadWrite);
        Facade.SaveCopyTo(copy);
        return true;
    } catch (const std::exception& error) {
        reason = error.what();
        return false;
    }
}

bool TShutdownSave::WriteRecoveryCopy(const std::string& reason)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char name[64];
    // The fixed pattern gives 29 characters, for example "recovery-" (9), the date (8), "-" (1),
    // the time (6) and ".otdb" (5), well inside the 64-byte buffer. Two shutdowns in different
    // seconds get different names.
    std::strftime(name, sizeof name, "recovery-%Y%m%d-%H%M%S.otdb", &local);
    const std::string file = (std::filesystem::path(RecoveryFolder) / name).string();
    std::string copyReason;
    // On success the message names the file and how to use it. On failure both reasons are
    // printed, and false reports that the edits are lost.
    if (SaveCopy(file, copyReason)) {
        Err << "orlotask: the database could not be saved (" << reason << "); a recovery copy of it is in '" << file
            << "'. Open it with 'orlotask " << file << "', or copy it over the database once the program has ended.\n";
        return true;
    }
    Err << "orlotask: the database could not be saved (" << reason << "), nor a recovery copy in '" << file << "' ("
        << copyReason << "); the changes since the last save are lost.\n";
    return false;
}

bool TShutdownSave::Run(IShutdownSaveQuestions* questions)
{
    // An unopened database has nothing to save and counts as success.
    if (!Facade.IsOpen())
        return true;
    std::string reason;
    // The second attempt runs only after the first fails, and it overwrites reason, so the
    // questions show the latest cause.
    if (TrySave(reason) || TrySave(reason))
        return true;
    // A null questions object makes every turn count as signal-driven. SignalDriven is asked on
    // each loop turn, so a signal that arrives while a box is open switches the loop to the
    // recovery copy.
    const auto bySignal = [this, questions] { return questions == nullptr || (SignalDriven && SignalDriven()); };
    while (!bySignal()) {
        switch (questions->AskAfterFailedSave(reason)) {
        case TShutdownSaveChoice::Retry:
            if (TrySave(reason))
                return true;
            break;
        case TShutdownSaveChoice::SaveElsewhere:
            // An empty name is a cancelled dialog, so the loop asks again without an error box.
            if (const std::string file = questions->AskFileToSaveTo(); !file.empty()) {
                std::string copyReason;
                if (SaveCopy(file, copyReason))
                    return true;
                questions->Error("The database could not be saved to '" + file + "': " + copyReason);
            }
            break;
        case TShutdownSaveChoice::Discard:
            return true;
        case TShutdownSaveChoice::Closed:
            if (!bySignal())
                break; // closed by the user: ask again, nothing is lost without an answer
            return WriteRecoveryCopy(reason);
        }
    }
    // Reached when the loop condition already counts as signal-driven, even before the first
    // question.
    return WriteRecoveryCopy(reason);
}

} // namespace orlo

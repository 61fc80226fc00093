#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

#include <functional>
#include <memory>
#include <string>

#include "model/core/TMFacade.h"
#include "shell/BackgroundCompaction.h"

namespace orlo {

class ITMUserPrompt;

// Where the program's saving is decided. Each completed edit is made durable by the facade
// itself (a journal record, synced), so saving after an edit costs next to nothing here; the
// whole file is rewritten by a compaction off the UI thread when the journal has grown, at the
// auto-save tick, and in the foreground for the password's protection and at shutdown. A store
// without a journal has only whole saves, made at once as before.
//
// A failure (a full disk, a folder made read-only) is told in the status bar for as long as it
// lasts and once in a message box, until saving succeeds again; the edits stay in memory, and
// saving is retried on a timer and after the next edit.
class TDatabaseSaving : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultRetryMs = 30000;

    TDatabaseSaving(TTMFacade& facade, ITMUserPrompt& prompt, QObject* parent = nullptr);
    ~TDatabaseSaving() override;
    TDatabaseSaving(const TDatabaseSaving&) = delete;
    TDatabaseSaving& operator=(const TDatabaseSaving&) = delete;

    // The status line (a lasting text while a failure lasts, an empty one when it is over).
    std::function<void(const QString&)> ShowStatus;

    // After an edit: true when every edit is saved (in the journal or the file). Retries the
    // edits a failed append left in memory; starts a compaction when the journal is due for one.
    bool SaveEdits();
    // Rewrites the whole file now, after any running compaction (the header's protection lives
    // in the file itself); true when written.
    bool SaveWholeFile();
    // The auto-save tick: a background compaction when the file lacks anything, else nothing.
    void AutoSaveTick();
    // Lets a running compaction end before the final one (TShutdownSave) runs.
    void WaitForCompaction() { compaction_.Wait(); }

    TBackgroundCompaction& Compaction() { return compaction_; }
    void SetRetryInterval(int ms) { retryTimer_.setInterval(ms); }
    bool IsRetrying() const { return retryTimer_.isActive(); }

private:
    class TEditWatcher;

    void SaveStateChanged(const TTMFacade::TSaveState& state);
    void Retry();
    void AfterEdit();
    void Touched() { ++changes_; }
    // What a load announced is what the file (and its journal) holds.
    void Loaded() { compactedChanges_ = changes_; }
    bool FileLacksChanges() const;
    bool EditsAtRisk(const TTMFacade::TSaveState& state) const;

    TTMFacade& facade_;
    ITMUserPrompt& prompt_;
    TBackgroundCompaction compaction_;
    QTimer retryTimer_;
    std::unique_ptr<TEditWatcher> watcher_;
    // Any change the model announced (filters and presets included), and those in the file.
    std::uint64_t changes_ = 0;
    std::uint64_t preparedChanges_ = 0;
    std::uint64_t compactedChanges_ = 0;
    bool failureShown_ = false; // the message box was shown since the last success
    bool failing_ = false;
    bool afterEditQueued_ = false;
};

} // namespace orlo

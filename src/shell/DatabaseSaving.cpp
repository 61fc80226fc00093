#include "shell/DatabaseSaving.h"

#include "model/categories/ITMCategory.h"
#include "model/core/TMEventManager.h"
#include "model/core/TMKernel.h"
#include "model/core/TMServices.h"

namespace orlo {

// Hears the end of every outermost update bracket (an edit is complete), every change of the
// categories, and every event of the hub (filters and presets among them).
class TDatabaseSaving::TEditWatcher final : public IDatabaseParticipant, public ITMCategoryListener {
public:
    explicit TEditWatcher(TDatabaseSaving& owner) : owner_(owner)
    {
        hub_.OnEvent = [this](const TTMEvent&) { owner_.Touched(); };
    }
    void Attach(TTMFacade& facade)
    {
        facade.AddParticipant(this);
        facade.GetCategoryManager().AddListener(this);
        hub_.SetEventManager(&facade.GetEventManager());
    }
    void Detach(TTMFacade& facade)
    {
        hub_.SetEventManager(nullptr);
        facade.GetCategoryManager().RemoveListener(this);
        facade.RemoveParticipant(this);
    }

    void BeforeSave(TStream&) override {}
    void AfterSave(TStream&) override {}
    void AfterLoad(TStream*, bool) override { owner_.Loaded(); }
    void BeginUpdate() override {}
    // Before the facade writes the bracket's record.
    void EndUpdate() override { owner_.AfterEdit(); }

    void ItemAdded(TTMBaseItem*, int) override { owner_.Touched(); }
    void ItemDeleted(int) override { owner_.Touched(); }
    void ItemDeleting(TTMBaseItem*, int) override {}
    void ItemChanged(TTMBaseItem*, int) override { owner_.Touched(); }
    void CategoryMoved(ITMCategory*, int, int) override { owner_.Touched(); }
    void CategoriesSorted(ITMCategory*) override { owner_.Touched(); }

private:
    TDatabaseSaving& owner_;
    TTMEventListener hub_;
};

TDatabaseSaving::TDatabaseSaving(TTMFacade& facade, ITMUserPrompt& prompt, QObject* parent)
    : QObject(parent), facade_(facade), prompt_(prompt), compaction_(facade),
      watcher_(std::make_unique<TEditWatcher>(*this))
{
    retryTimer_.setInterval(DefaultRetryMs);
    connect(&retryTimer_, &QTimer::timeout, this, &TDatabaseSaving::Retry);
    facade_.SetSaveStateHandler([this](const TTMFacade::TSaveState& state) { SaveStateChanged(state); });
    watcher_->Attach(facade_);
    compaction_.Preparing = [this] { preparedChanges_ = changes_; };
    compaction_.Ended = [this](bool written) {
        if (written)
            compactedChanges_ = preparedChanges_;
    };
}

TDatabaseSaving::~TDatabaseSaving()
{
    watcher_->Detach(facade_);
    facade_.SetSaveStateHandler({});
    compaction_.Ended = nullptr;
    compaction_.Finished = nullptr;
    compaction_.Wait();
}

bool TDatabaseSaving::SaveEdits()
{
    if (!facade_.IsOpen())
        return false;
    if (facade_.IsReadOnly())
        return true; // nothing is ever written; nothing waits to be
    if (!facade_.GetStream()->HasJournal())
        return SaveWholeFile();
    if (facade_.GetSaveState().Unsaved && !facade_.RetryUnsaved())
        return false;
    // Categories changed outside an update bracket are in no record yet.
    if (!facade_.JournalPendingChanges())
        return false;
    if (facade_.CompactionDue())
        compaction_.Request();
    return !facade_.GetSaveState().Unsaved;
}

bool TDatabaseSaving::SaveWholeFile()
{
    if (!facade_.IsOpen())
        return false;
    return compaction_.RunNow().empty();
}

bool TDatabaseSaving::FileLacksChanges() const
{
    const ITMDatabaseStore* store = facade_.GetStream();
    if (!store->HasJournal())
        return true; // only a whole save keeps anything
    const TTMFacade::TSaveState& state = facade_.GetSaveState();
    return state.Unsaved || !state.LastError.empty() || store->JournalSize() > 0 || changes_ != compactedChanges_;
}

void TDatabaseSaving::AutoSaveTick()
{
    // Whether the main window is active no longer matters: the UI thread only serialises the
    // model, the file is written on a worker, and a program left in the tray keeps its journal
    // short too. What matters is whether the file lacks anything the journal or memory holds.
    if (!facade_.IsOpen() || facade_.IsReadOnly())
        return;
    if (FileLacksChanges())
        compaction_.Request();
}

void TDatabaseSaving::AfterEdit()
{
    // Queued: the bracket that just closed finishes its own work (the journal append) first.
    if (afterEditQueued_)
        return;
    afterEditQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        afterEditQueued_ = false;
        if (!facade_.IsOpen() || facade_.IsReadOnly())
            return;
        if (facade_.GetSaveState().Unsaved)
            facade_.RetryUnsaved();
        if (facade_.GetStream()->HasJournal() && facade_.CompactionDue())
            compaction_.Request();
    });
}

void TDatabaseSaving::Retry()
{
    if (!facade_.IsOpen() || facade_.IsReadOnly()) {
        retryTimer_.stop();
        return;
    }
    if (facade_.GetSaveState().Unsaved) {
        facade_.RetryUnsaved();
        if (!facade_.GetSaveState().Unsaved)
            return;
    }
    // A compaction failed (the edits are in the journal), or the store has no journal: the
    // whole file is what must be written.
    if (!facade_.GetSaveState().LastError.empty() || !facade_.GetStream()->HasJournal())
        compaction_.Request();
}

bool TDatabaseSaving::EditsAtRisk(const TTMFacade::TSaveState& state) const
{
    const ITMDatabaseStore* store = facade_.GetStream();
    return state.Unsaved || store == nullptr || !store->HasJournal();
}

void TDatabaseSaving::SaveStateChanged(const TTMFacade::TSaveState& state)
{
    if (!state.Unsaved && state.LastError.empty()) {
        if (failing_ && ShowStatus)
            ShowStatus(QString());
        failing_ = false;
        failureShown_ = false;
        retryTimer_.stop();
        return;
    }
    failing_ = true;
    std::string why = state.LastError.empty() ? std::string("the journal could not be written") : state.LastError;
    while (!why.empty() && (why.back() == '.' || why.back() == '\n'))
        why.pop_back(); // the texts below go on after it
    const QString reason = QString::fromStdString(why);
    const bool atRisk = EditsAtRisk(state);
    if (ShowStatus)
        ShowStatus(atRisk ? tr("Changes not saved: %1. Retrying.").arg(reason)
                          : tr("The database file could not be rewritten: %1. Your changes are safe in its journal; "
                               "retrying.")
                                .arg(reason));
    if (!retryTimer_.isActive())
        retryTimer_.start();
    if (failureShown_)
        return;
    failureShown_ = true;
    const std::string text =
        atRisk ? "Your changes could not be saved: " + reason.toStdString() +
                     ".\n\nThey are kept in memory, and saving is tried again every " +
                     std::to_string(retryTimer_.interval() / 1000) +
                     " seconds and after your next change. Free some space on the disk or give yourself write "
                     "permission on the data folder."
               : "The database file could not be rewritten: " + reason.toStdString() +
                     ".\n\nYour changes are saved in the journal beside it; rewriting the file is tried again every " +
                     std::to_string(retryTimer_.interval() / 1000) + " seconds.";
    // Not from inside the edit or the compaction that failed: the box has a loop of its own.
    QTimer::singleShot(0, this, [this, text] { prompt_.Error(text); });
}

} // namespace orlo

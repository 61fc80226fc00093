/*
 * Wires the command-line tool to the model. TCliStore sends the facade's reads to the file read
 * and its writes to an optional target. TCliModel owns the services a facade needs and opens a
 * store into it. TCliModels holds every model of one run. Open must run before Store, since store_
 * stays null until then.
 */
#include "cli/CliDatabase.h"

#include "model/fileformat/TMStream.h"
#include "storage/AtomicFile.h"

namespace orlo {

TCliStore::TCliStore(std::string readPath, std::unique_ptr<TDatabaseFile> target, IFileSystem& fs)
    : target_(std::move(target))
{
    // Paths are compared as strings. Only an equal path makes the target serve as the source too,
    // which is the case EditsInPlace tests; otherwise the read file is opened separately and
    // read-only.
    if (!target_ || target_->GetPath() != readPath)
        source_ = std::make_unique<TDatabaseFile>(readPath, TDatabaseFile::TAccess::ReadOnly, fs);
    journalPath_ = Source().GetJournalPath();
}

std::vector<std::uint8_t> TCliStore::ReadAll()
{
    return Source().ReadAll();
}

TLoadedBytes TCliStore::ReadForLoad()
{
    return Source().ReadForLoad();
}

void TCliStore::ReplaceAll(const std::vector<std::uint8_t>& bytes)
{
    if (target_)
        target_->ReplaceAll(bytes);
}

std::uint64_t TCliStore::AppendJournal(const std::vector<std::uint8_t>& record)
{
    // Journal edits need the file read to be the target itself: a separate target and a missing
    // one both throw here.
    if (!EditsInPlace())
        throw EStreamError("The database \"" + Source().GetPath() + "\" is not open for editing");
    return target_->AppendJournal(record);
}

std::uint64_t TCliStore::JournalSize() const
{
    return Source().JournalSize();
}

std::uint64_t TCliStore::LastSequence() const
{
    return Source().LastSequence();
}

void TCliStore::DiscardJournal()
{
    if (EditsInPlace())
        target_->DiscardJournal();
}

std::string TCliStore::SetJournalAside()
{
    return EditsInPlace() ? target_->SetJournalAside() : std::string();
}

void TCliStore::Compact(const std::vector<std::uint8_t>& bytes, std::uint64_t throughSequence)
{
    // In place, the journal is folded into the file. With a separate target, the whole bytes
    // replace that file and the source's journal is left untouched. Without a target, nothing is
    // written.
    if (EditsInPlace())
        target_->Compact(bytes, throughSequence);
    else if (target_)
        target_->ReplaceAll(bytes);
}

TCliModel::TCliModel(ITMClock* fixedClock, IFileSystem& fs)
    : fs_(fs),
      facade_(TTMServices{fixedClock != nullptr ? *fixedClock : systemClock_, prompt_, locale_, sink_, clipboard_})
{}

bool TCliModel::Open(const std::string& readPath, const std::string* writeTo)
{
    std::unique_ptr<TDatabaseFile> target;
    if (writeTo != nullptr)
        target = std::make_unique<TDatabaseFile>(*writeTo, TDatabaseFile::TAccess::ReadWrite, fs_);
    auto store = std::make_unique<TCliStore>(readPath, std::move(target), fs_);
    store_ = store.get();
    facade_.SetStream(std::move(store));
    return facade_.Load(false);
}

std::string TCliModel::LoadError() const
{
    const std::string& reason = facade_.GetLastLoadError();
    return reason.empty() ? std::string("the file could not be read") : reason;
}

TCliModel& TCliModels::New(IFileSystem& fs)
{
    models_.push_back(std::make_unique<TCliModel>(nullptr, fs));
    return *models_.back();
}

TCliModels::~TCliModels()
{
    if (!keep_)
        return;
    // Kept reachable from here, so that a leak check before the exit does not count them.
    static std::vector<TCliModel*> kept;
    // The function-static list lives until the process exits, so each released model is never
    // deleted and stays reachable through it.
    for (std::unique_ptr<TCliModel>& model : models_) {
        model->Facade().CloseStream();
        kept.push_back(model.release());
    }
}

} // namespace orlo

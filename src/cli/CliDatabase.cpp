#include "cli/CliDatabase.h"

#include "storage/AtomicFile.h"

namespace orlo {

TCliStore::TCliStore(std::string readPath, std::unique_ptr<TDatabaseFile> target)
    : readPath_(std::move(readPath)), target_(std::move(target))
{
}

std::vector<std::uint8_t> TCliStore::ReadAll()
{
    return ReadWholeFile(SystemFileSystem(), readPath_);
}

void TCliStore::ReplaceAll(const std::vector<std::uint8_t>& bytes)
{
    if (target_)
        target_->ReplaceAll(bytes);
}

TCliModel::TCliModel(ITMClock* fixedClock)
    : facade_(TTMServices{fixedClock != nullptr ? *fixedClock : systemClock_, prompt_, locale_,
                          sink_, clipboard_})
{
}

bool TCliModel::Open(const std::string& readPath, const std::string* writeTo)
{
    std::unique_ptr<TDatabaseFile> target;
    if (writeTo != nullptr)
        target = std::make_unique<TDatabaseFile>(*writeTo, TDatabaseFile::TAccess::ReadWrite);
    facade_.SetStream(std::make_unique<TCliStore>(readPath, std::move(target)));
    return facade_.Load(false);
}

std::string TCliModel::LoadError() const
{
    const std::string& reason = facade_.GetLastLoadError();
    return reason.empty() ? std::string("the file could not be read") : reason;
}

} // namespace orlo

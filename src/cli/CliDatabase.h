#pragma once

#include <memory>
#include <string>

#include "model/core/TMDatabaseStore.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "storage/DatabaseFile.h"

namespace orlo {

// The facade's store for the command-line tool: it reads one file and writes, if at all, to
// a database opened for writing (which holds that database's lock). Without a target every
// write is dropped: a command that only reads never changes a file, not even when the load
// converts an old layout.
class TCliStore final : public ITMDatabaseStore {
public:
    TCliStore(std::string readPath, std::unique_ptr<TDatabaseFile> target);
    std::vector<std::uint8_t> ReadAll() override;
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override;

private:
    std::string readPath_;
    std::unique_ptr<TDatabaseFile> target_;
};

// A clock that always says the same moment: generated databases come out byte for byte the
// same for the same seed.
class TFixedClock final : public ITMClock {
public:
    explicit TFixedClock(TDateTime now) : now_(now) {}
    TDateTime Now() const override { return now_; }

private:
    TDateTime now_;
};

// A model with the services of a terminal program: the system clock (or a fixed one), the
// fixed ISO date texts, no questions asked (every question is answered No) and no messages
// shown; reasons of failure come from the facade.
class TCliModel {
public:
    explicit TCliModel(ITMClock* fixedClock = nullptr);
    TCliModel(const TCliModel&) = delete;
    TCliModel& operator=(const TCliModel&) = delete;

    TTMFacade& Facade() { return facade_; }
    // Opens and loads; false with the reason in GetLastLoadError when the file does not load.
    // `writeTo` is the database that saving replaces, or none for a read-only command.
    // Throws EDatabaseLocked when `writeTo` is held by another program.
    bool Open(const std::string& readPath, const std::string* writeTo);
    std::string LoadError() const;

private:
    TTMSystemClock systemClock_;
    TTMIsoLocale locale_;
    TTMNullDebugSink sink_;
    TTMUnattendedPrompt prompt_{sink_, false};
    TTMMemoryClipboard clipboard_;
    TTMFacade facade_;
};

} // namespace orlo

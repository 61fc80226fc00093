#pragma once

#include <memory>
#include <string>

#include "model/core/TMDatabaseStore.h"
#include "storage/DatabaseLock.h"
#include "storage/FileSystem.h"

namespace orlo {

// A database file on disk as the facade's store: read whole, replaced atomically. Opened for
// writing it holds the database lock for its lifetime.
class TDatabaseFile final : public ITMDatabaseStore {
public:
    enum class TAccess { ReadOnly, ReadWrite };

    // Read-write access takes the lock (EDatabaseLocked when another holder has it) and
    // removes temporary files that an interrupted save left beside the database.
    TDatabaseFile(std::string path, TAccess access, IFileSystem& fs = SystemFileSystem());

    std::vector<std::uint8_t> ReadAll() override;
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override;

    const std::string& GetPath() const { return path_; }
    bool IsReadOnly() const override { return lock_ == nullptr; }

    // Creates an empty database file (owner-only permissions); false when it already exists.
    static bool CreateEmpty(const std::string& path, IFileSystem& fs = SystemFileSystem());

private:
    void RemoveLeftoverTemporaries() const;

    std::string path_;
    IFileSystem& fs_;
    std::unique_ptr<TDatabaseLock> lock_;
};

} // namespace orlo

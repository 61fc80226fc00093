#pragma once

// What the journal tests share: a generated database in a temporary folder, a model opened on
// it through the real database file (optionally over a failing file layer), and the model's
// whole serialised form, which two models must share byte for byte to hold the same data.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FailingFileSystem.h"
#include "TestDoubles.h"
#include "cli/DatabaseGenerator.h"
#include "model/core/TMFacade.h"
#include "storage/AtomicFile.h"
#include "storage/DatabaseFile.h"

namespace orlo::test {

// A model with a database file open for writing and loaded.
struct TJournalModel {
    explicit TJournalModel(const std::string& path, IFileSystem& fs = SystemFileSystem(),
                           TDatabaseFile::TAccess access = TDatabaseFile::TAccess::ReadWrite)
    {
        services.Clock.Current = GeneratorNow();
        auto file = std::make_unique<TDatabaseFile>(path, access, fs);
        store = file.get();
        facade.SetStream(std::move(file));
        loaded = facade.Load(false);
    }
    // The model as a database file would hold it.
    std::vector<std::uint8_t> Bytes()
    {
        TMemoryStore copy;
        facade.SaveCopyTo(copy);
        return copy.Bytes;
    }

    TTestServices services;
    TTMFacade facade{services.Get()};
    TDatabaseFile* store = nullptr;
    bool loaded = false;
};

inline std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    return ReadWholeFile(SystemFileSystem(), path);
}

inline void PutFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    WriteFileAtomically(SystemFileSystem(), path, bytes);
}

inline bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// A generated database of `tasks` tasks written to `path` as one complete file.
inline void WriteGeneratedDatabase(const std::string& path, std::size_t tasks)
{
    TTestServices services;
    services.Clock.Current = GeneratorNow();
    TTMFacade facade(services.Get());
    GenerateDatabase(facade, tasks, 7);
    facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite));
    facade.Save();
}

class JournalTest : public ::testing::Test {
protected:
    JournalTest() { WriteGeneratedDatabase(database, 60); }

    std::string Journal() const { return database + ".journal"; }

    TTempDir dir;
    std::string database = dir.File("tasks.otdb");
};

} // namespace orlo::test

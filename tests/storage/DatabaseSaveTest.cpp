/*
 * Checks that a database save survives a file layer that starts failing partway through. The
 * helper reads back what is on disk with a second facade opened read-only, so nothing held in the
 * writing facade's memory can hide a bad file. Each run first writes a database with one category
 * through the real file layer, then adds "Work" and saves again with the failure set at one of
 * operations 1 to 12. It then checks what a reader sees and that the facade is not left busy. A
 * last save with the failure turned off must bring the new category to disk.
 */
#include <gtest/gtest.h>

#include "FailingFileSystem.h"
#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "storage/DatabaseFile.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// The category names of the database on disk, as a fresh program reads them.
std::vector<std::string> CategoriesOnDisk(const std::string& path)
{
    TTestServices services;
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadOnly));
    EXPECT_TRUE(facade.Load(false));
    std::vector<std::string> names;
    // Only the root's direct children are read, so nested categories would not show in the result.
    const ITMCategory* root = facade.GetCategoryManager().GetRoot();
    for (std::size_t i = 0; i < root->GetChildCount(); ++i)
        names.push_back(root->GetChild(i)->GetName());
    return names;
}

} // namespace

// A save through the real database file that fails at any step leaves the previous database
// readable, reports the failure, and the next save succeeds.
TEST(DatabaseSave, aSaveFailingAtAnyStepKeepsTheOldDatabase)
{
    // Each n moves the failure to a later operation. If the save needs fewer than n operations, it
    // finishes and the else branch checks the new contents.
    for (int n = 1; n <= 12; ++n) {
        // A fresh directory and facade for each n, so no run sees files or state left by an
        // earlier one.
        TTempDir dir;
        const std::string path = dir.File("tm_date.dat");
        TDatabaseFile::CreateEmpty(path);
        TTestServices services;
        TTMFacade facade(services.Get());
        TFailingFileSystem fs;
        facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite, fs));
        facade.Save(); // "My Tasks"
        ASSERT_EQ(CategoriesOnDisk(path), std::vector<std::string>{"My Tasks"});

        facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Work", 2);
        // The count restarts here, so FailAt counts operations of the second save only.
        fs.Operations = 0;
        fs.FailAt = n;
        fs.Mode = TFailingFileSystem::TMode::FromThenOn;
        bool failed = false;
        try {
            facade.Save();
        } catch (const EStreamError&) {
            failed = true;
        }
        const std::vector<std::string> onDisk = CategoriesOnDisk(path);
        // A failure may come after the new file is already in place, so either state on disk is
        // accepted, but never anything else.
        if (failed)
            EXPECT_TRUE(onDisk == std::vector<std::string>{"My Tasks"} ||
                        onDisk == (std::vector<std::string>{"My Tasks", "Work"}))
                << "operation " << n;
        else
            EXPECT_EQ(onDisk, (std::vector<std::string>{"My Tasks", "Work"})) << "operation " << n;
        EXPECT_FALSE(facade.IsBusy());

        // Zero turns the failure off, and the same facade and stream must then save normally.
        fs.FailAt = 0;
        facade.Save();
        EXPECT_EQ(CategoriesOnDisk(path), (std::vector<std::string>{"My Tasks", "Work"})) << "operation " << n;
    }
}

// The SMTP password store: keyring first, memory for the run when no keyring answers.
#include "platform/TMPasswordStore.h"
#include "platform/TMQtKeychain.h"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace orlo;

namespace {

// A keyring double: a map of secrets, or unreachable; counts the calls it gets (outside
// itself, since the store drops a keyring that failed).
class TFakeKeyring : public ITMKeyring {
public:
    explicit TFakeKeyring(std::map<std::string, std::string>& entries, bool reachable = true, int* calls = nullptr)
        : entries_(entries), reachable_(reachable), calls_(calls ? calls : &ownCalls_)
    {}
    TKeyringResult Read(const std::string& key) override
    {
        ++*calls_;
        if (!reachable_)
            return {TKeyringStatus::Unavailable, {}, "no secret service"};
        const auto found = entries_.find(key);
        return found == entries_.end() ? TKeyringResult{TKeyringStatus::NotFound, {}, {}}
                                       : TKeyringResult{TKeyringStatus::Ok, found->second, {}};
    }
    TKeyringResult Write(const std::string& key, const std::string& secret) override
    {
        ++*calls_;
        if (!reachable_)
            return {TKeyringStatus::Unavailable, {}, "no secret service"};
        entries_[key] = secret;
        return {TKeyringStatus::Ok, {}, {}};
    }
    TKeyringResult Remove(const std::string& key) override
    {
        ++*calls_;
        if (!reachable_)
            return {TKeyringStatus::Unavailable, {}, "no secret service"};
        return {entries_.erase(key) > 0 ? TKeyringStatus::Ok : TKeyringStatus::NotFound, {}, {}};
    }

private:
    std::map<std::string, std::string>& entries_;
    bool reachable_;
    int ownCalls_ = 0;
    int* calls_;
};

constexpr const char* Key = TTMPasswordStore::SMTPPasswordKey;

} // namespace

TEST(TMPasswordStore, workingKeyring_remembersThePasswordAcrossRuns)
{
    std::map<std::string, std::string> keyring;
    {
        TTMPasswordStore store(std::make_unique<TFakeKeyring>(keyring));
        EXPECT_TRUE(store.Save(Key, "s3cret"));
        EXPECT_TRUE(store.IsPersistent());
    }
    TTMPasswordStore nextRun(std::make_unique<TFakeKeyring>(keyring));
    EXPECT_EQ(nextRun.Load(Key), "s3cret");
    EXPECT_EQ(nextRun.Load("other"), "");

    EXPECT_TRUE(nextRun.Save(Key, "")); // an empty password removes the entry
    EXPECT_EQ(keyring.count(Key), 0u);
}

TEST(TMPasswordStore, unreachableKeyring_keepsThePasswordForThisRunAndSaysSo)
{
    std::map<std::string, std::string> keyring;
    int calls = 0;
    TTMPasswordStore store(std::make_unique<TFakeKeyring>(keyring, false, &calls));

    EXPECT_EQ(store.Load(Key), "");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetKeyringError(), "no secret service");
    EXPECT_FALSE(store.Save(Key, "s3cret"));
    EXPECT_EQ(store.Load(Key), "s3cret");
    // Each keyring call may cost a timeout, so after the first failure it is not asked again.
    EXPECT_EQ(calls, 1);
}

TEST(TMPasswordStore, legacyPassword_movesIntoTheKeyring)
{
    std::map<std::string, std::string> keyring;
    TTMPasswordStore store(std::make_unique<TFakeKeyring>(keyring));
    EXPECT_TRUE(store.AdoptLegacyPassword(Key, std::string("from-the-ini")));
    EXPECT_EQ(keyring.at(Key), "from-the-ini");
    EXPECT_EQ(store.Load(Key), "from-the-ini");

    // Without a legacy key nothing changes.
    store.AdoptLegacyPassword(Key, std::nullopt);
    store.AdoptLegacyPassword(Key, std::string());
    EXPECT_EQ(keyring.at(Key), "from-the-ini");
}

TEST(TMPasswordStore, legacyPasswordWithoutKeyring_isKeptInMemory)
{
    TTMPasswordStore store(nullptr);
    EXPECT_FALSE(store.AdoptLegacyPassword(Key, std::string("from-the-ini")));
    EXPECT_EQ(store.Load(Key), "from-the-ini");
    EXPECT_FALSE(store.IsPersistent());
}

// The real keyring through QtKeychain. On this machine and in CI no secret service is
// reachable, so the store must fall back to memory, in bounded time, writing no file; on a
// desktop with a keyring the password is stored there instead.
TEST(TMPasswordStore, systemKeyring_neverWritesThePasswordToAFile)
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("orlotask-keyring-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    int argc = 1;
    char name[] = "orlotask_platform_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    const std::string password = "pw-Kq81-not-in-any-file";
    {
        TTMPasswordStore store(
            std::make_unique<TTMQtKeychain>(QStringLiteral("OrlotaskTest"), std::chrono::seconds(3)));
        const bool remembered = store.Save(Key, password);
        EXPECT_EQ(remembered, store.IsPersistent());
        EXPECT_EQ(store.Load(Key), password);
        if (remembered)
            store.Save(Key, ""); // leave a real keyring as it was
        else
            EXPECT_FALSE(store.GetKeyringError().empty());
        RecordProperty("keyring", remembered ? "system keyring" : store.GetKeyringError());
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(content.find(password), std::string::npos) << entry.path();
    }
    std::filesystem::remove_all(home);
}

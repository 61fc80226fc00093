/*
 * Keeps passwords in a memory map in front of an optional keyring. Reads go to the map first and
 * ask the keyring only on a miss. Writes always update the map and then the keyring. Any
 * Unavailable answer drops the keyring for good through GiveUpKeyring, so later calls stay in
 * memory.
 */
#include "platform/TMPasswordStore.h"

#include "platform/TMQtKeychain.h"

namespace orlo {

TTMPasswordStore::TTMPasswordStore(std::unique_ptr<ITMKeyring> keyring) : keyring_(std::move(keyring))
{
    if (!keyring_)
        keyringError_ = "No system keyring is in use.";
}

void TTMPasswordStore::GiveUpKeyring(const std::string& error)
{
    keyring_.reset();
    keyringError_ = error.empty() ? "The system keyring is not available." : error;
}

std::string TTMPasswordStore::Load(const std::string& key)
{
    // Also answers for a key saved while the keyring was failing, and for an empty password saved
    // as a removal.
    if (auto known = memory_.find(key); known != memory_.end())
        return known->second;
    if (!keyring_)
        return {};
    TKeyringResult result = keyring_->Read(key);
    switch (result.Status) {
    case TKeyringStatus::Ok:
        // Cached so that later loads of this key do not ask the keyring again.
        memory_[key] = result.Value;
        return result.Value;
    case TKeyringStatus::NotFound:
        return {};
    case TKeyringStatus::Unavailable:
        GiveUpKeyring(result.Error);
        return {};
    }
    // Reached only for a status value outside the enum.
    return {};
}

bool TTMPasswordStore::Save(const std::string& key, const std::string& password)
{
    // Written first, so Load returns the new value even when the keyring write below fails.
    memory_[key] = password;
    if (!keyring_)
        return false;
    const TKeyringResult result = password.empty() ? keyring_->Remove(key) : keyring_->Write(key, password);
    if (result.Status == TKeyringStatus::Unavailable) {
        GiveUpKeyring(result.Error);
        return false;
    }
    return true; // removing an entry that was not there is fine too
}

bool TTMPasswordStore::AdoptLegacyPassword(const std::string& key, const std::optional<std::string>& legacy)
{
    // Without a legacy password this only reports whether the store is persistent; nothing is
    // written.
    if (!legacy || legacy->empty())
        return IsPersistent();
    return Save(key, *legacy);
}

std::unique_ptr<TTMPasswordStore> MakeSystemPasswordStore()
{
    return std::make_unique<TTMPasswordStore>(std::make_unique<TTMQtKeychain>(QStringLiteral("Orlotask")));
}

} // namespace orlo

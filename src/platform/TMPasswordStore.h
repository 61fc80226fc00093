#pragma once

#include "platform/TMKeyring.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orlo {

// Where the SMTP password lives: in the system keyring, never in a settings file. When the
// keyring cannot be reached (no secret service, no answer in time), the password is kept in
// memory for this run only, IsPersistent() turns false so that the caller can say it will not
// be remembered, and the keyring is not asked again during the run (each try could cost a
// timeout).
class TTMPasswordStore {
public:
    static constexpr const char* SMTPPasswordKey = "SMTP";

    // Without a keyring (null) the store keeps passwords in memory only.
    explicit TTMPasswordStore(std::unique_ptr<ITMKeyring> keyring);

    // The stored password; empty when there is none.
    std::string Load(const std::string& key);
    // Stores `password` (an empty one removes the entry). True when it will be remembered after
    // this run.
    bool Save(const std::string& key, const std::string& password);
    // Moves a password found in the settings file (a "Password" key written by earlier
    // versions) into the store; the settings drop the key when next saved. Nothing happens
    // without one. True when it will be remembered after this run.
    bool AdoptLegacyPassword(const std::string& key, const std::optional<std::string>& legacy);

    bool IsPersistent() const { return keyring_ != nullptr; }
    // Why passwords are not remembered; empty while the keyring works.
    const std::string& GetKeyringError() const { return keyringError_; }

private:
    void GiveUpKeyring(const std::string& error);

    std::unique_ptr<ITMKeyring> keyring_;
    std::string keyringError_;
    std::map<std::string, std::string> memory_;
};

// The store used by the program: the system keyring under the product's name.
std::unique_ptr<TTMPasswordStore> MakeSystemPasswordStore();

} // namespace orlo

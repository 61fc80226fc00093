#pragma once

#include <string>

namespace orlo {

enum class TKeyringStatus {
    Ok,
    NotFound, // the keyring works but holds no such entry
    Unavailable, // no keyring reachable, access refused, or no answer in time
};

struct TKeyringResult {
    TKeyringStatus Status = TKeyringStatus::Unavailable;
    std::string Value; // the secret read (Read with Ok only)
    std::string Error; // why it is unavailable
};

// A store of secrets outside the program's files: the system keyring, or a double in tests.
class ITMKeyring {
public:
    virtual ~ITMKeyring() = default;
    virtual TKeyringResult Read(const std::string& key) = 0;
    virtual TKeyringResult Write(const std::string& key, const std::string& secret) = 0;
    virtual TKeyringResult Remove(const std::string& key) = 0;
};

} // namespace orlo

#pragma once

#include <cstdint>
#include <vector>

namespace orlo {

// The open database behind the facade: the whole file is read at load and replaced as a whole
// at save. Failures throw EStreamError; a failed replace leaves the previous content intact.
class ITMDatabaseStore {
public:
    virtual ~ITMDatabaseStore() = default;
    virtual std::vector<std::uint8_t> ReadAll() = 0;
    virtual void ReplaceAll(const std::vector<std::uint8_t>& bytes) = 0;
    // True when the database may not be written: it is shown, never changed or replaced.
    virtual bool IsReadOnly() const { return false; }
};

} // namespace orlo

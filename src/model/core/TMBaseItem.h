#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace orlo {

class ITMKernel;

// A 128-bit identity in the Windows GUID layout.
struct TGUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};

    friend bool operator==(const TGUID&, const TGUID&) = default;

    // A random version-4 identity.
    static TGUID Generate();
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
    std::string ToString() const;
    // Accepts exactly that form (hexadecimal digits of either case); nothing else.
    static std::optional<TGUID> Parse(std::string_view text);
    // Only the form ToString writes (upper-case digits): the identity whose text is exactly
    // `text`, as stored references to items are compared.
    static std::optional<TGUID> ParseStored(std::string_view text);
};

static_assert(sizeof(TGUID) == 16 && std::has_unique_object_representations_v<TGUID>, "an identity is its 16 bytes");

// While one lives on a thread, the items made on that thread take a placeholder instead of
// drawing a random identity: for a reader that gives each item it makes the identity read next,
// where the draw would be lost. An item that the reader leaves with the placeholder (a pasted
// task keeps no stored identity) is given a fresh one by ReplacePlaceholderIdentity. The
// placeholder is drawn once per process and is no version-4 identity, so no generated
// identity equals it and no file can count on holding it. Scopes nest.
class TTMIdentityFollowsScope {
public:
    TTMIdentityFollowsScope();
    ~TTMIdentityFollowsScope();
    TTMIdentityFollowsScope(const TTMIdentityFollowsScope&) = delete;
    TTMIdentityFollowsScope& operator=(const TTMIdentityFollowsScope&) = delete;

private:
    bool outer_;
};

// Every stored object and every manager: an identity and a display name.
class TTMBaseItem {
public:
    TTMBaseItem();
    virtual ~TTMBaseItem() = default;
    TTMBaseItem(const TTMBaseItem&) = delete;
    TTMBaseItem& operator=(const TTMBaseItem&) = delete;

    const TGUID& GetID() const { return id_; }
    std::string GetIDString() const { return id_.ToString(); }
    // Text that is not a GUID gives the item a fresh identity instead; never fails.
    virtual void SetIDString(const std::string& text);
    // A fresh random identity in place of the placeholder of TTMIdentityFollowsScope; any
    // other identity stays. Not a change a list of items hears of: for readers, before the
    // item is indexed.
    void ReplacePlaceholderIdentity();

    const std::string& GetName() const { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }

protected:
    void SetID(const TGUID& id) { id_ = id; }

private:
    TGUID id_;
    std::string name_;
};

// A domain manager: an item that knows the facade owning it.
class ITMBaseManager : public TTMBaseItem {
public:
    explicit ITMBaseManager(ITMKernel* kernel);
    ITMKernel& GetKernel() const { return *kernel_; }

private:
    ITMKernel* kernel_;
};

} // namespace orlo

// Identities as keys of hashed containers: a hash of their 16 bytes.
template <>
struct std::hash<orlo::TGUID> {
    std::size_t operator()(const orlo::TGUID& id) const noexcept
    {
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&id), sizeof id));
    }
};

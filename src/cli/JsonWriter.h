#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlo {

// Writes one JSON value into a string, compactly. Keys and values are added in order;
// commas are placed automatically. Texts must be UTF-8 (the model's texts are); doubles are
// written in the shortest form that reads back to the same double, and as null when they
// are not finite (JSON has no such numbers).
class TJsonWriter {
public:
    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();
    TJsonWriter& Key(std::string_view key);

    TJsonWriter& String(std::string_view value);
    TJsonWriter& Int(std::int64_t value);
    TJsonWriter& Double(double value);
    TJsonWriter& Bool(bool value);
    TJsonWriter& Null();

    // Key and value in one call.
    TJsonWriter& Field(std::string_view key, std::string_view value) { return Key(key).String(value); }
    TJsonWriter& Field(std::string_view key, const char* value) { return Key(key).String(value); }
    TJsonWriter& Field(std::string_view key, const std::string& value) { return Key(key).String(value); }
    TJsonWriter& Field(std::string_view key, double value) { return Key(key).Double(value); }
    TJsonWriter& Field(std::string_view key, bool value) { return Key(key).Bool(value); }
    TJsonWriter& IntField(std::string_view key, std::int64_t value) { return Key(key).Int(value); }

    const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    void Quote(std::string_view text);

    std::string out_;
    // Per open container: whether it has a member yet.
    std::vector<bool> hasMember_;
    bool afterKey_ = false;
};

// The shortest decimal form of `value` that reads back to the same double.
std::string ShortestDouble(double value);

} // namespace orlo

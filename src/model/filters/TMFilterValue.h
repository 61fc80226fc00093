#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/core/TMServices.h"

namespace orlo {

// The value of one task field as filters see it: nothing (Null), an integer, a text, a
// date-time or a list of texts.
class TTMFilterValue {
public:
    enum class TKind { Null, Integer, Text, Date, Array };

    TTMFilterValue() = default;
    static TTMFilterValue Integer(std::int32_t value) { return TTMFilterValue(value); }
    static TTMFilterValue Text(std::string value) { return TTMFilterValue(std::move(value)); }
    static TTMFilterValue Date(TDateTime value) { return TTMFilterValue(value); }
    static TTMFilterValue Array(std::vector<std::string> value) { return TTMFilterValue(std::move(value)); }

    TKind Kind() const { return static_cast<TKind>(value_.index()); }
    bool IsNull() const { return Kind() == TKind::Null; }

    // Each holds only for its own kind.
    std::int32_t AsInteger() const { return std::get<std::int32_t>(value_); }
    const std::string& AsText() const { return std::get<std::string>(value_); }
    TDateTime AsDate() const { return std::get<TDateTime>(value_); }
    const std::vector<std::string>& AsArray() const { return std::get<std::vector<std::string>>(value_); }

    // Integers and dates as numbers; 0 for the other kinds.
    double ToNumber() const;
    // A single value as text: integers in decimal, dates as their day number; empty for Null
    // and arrays.
    std::string ToText() const;

    friend bool operator==(const TTMFilterValue&, const TTMFilterValue&) = default;

private:
    template <class T>
    explicit TTMFilterValue(T value) : value_(std::move(value))
    {}

    std::variant<std::monostate, std::int32_t, std::string, TDateTime, std::vector<std::string>> value_;
};

} // namespace orlo

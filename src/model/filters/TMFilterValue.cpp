/*
 * Converts a filter value to a number or text by switching on the variant's kind. Text is not
 * parsed by ToNumber, and the kinds with no single scalar form fall to the default.
 */
#include "model/filters/TMFilterValue.h"

#include <sstream>

namespace orlo {

double TTMFilterValue::ToNumber() const
{
    switch (Kind()) {
    case TKind::Integer:
        return AsInteger();
    case TKind::Date:
        return AsDate();
    default:
        return 0;
    }
}

std::string TTMFilterValue::ToText() const
{
    switch (Kind()) {
    case TKind::Integer:
        return std::to_string(AsInteger());
    case TKind::Text:
        return AsText();
    case TKind::Date: {
        std::ostringstream out;
        out << AsDate();
        return out.str();
    }
    default:
        return {};
    }
}

} // namespace orlo

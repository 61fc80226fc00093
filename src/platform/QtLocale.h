#pragma once

#include "model/core/TMServices.h"

namespace orlo {

// Date and time texts in the user's locale.
class TQtLocale final : public ITMLocale {
public:
    std::string ShortDate(TDateTime value) const override;
    std::string ShortTime(TDateTime value) const override;
    std::string DateTime(TDateTime value) const override;
};

} // namespace orlo

#pragma once

#include <QString>

#include "widgets/popup/PopupEditHost.h"

namespace orlo {

// A small object that a pop-up editor edits and that can say, in one line, what it holds: the
// text the drop-down box shows once the pop-up has closed.
class ITMDataObjectToString : public IFrmEditData {
public:
    virtual QString ToString() const = 0;
};

} // namespace orlo

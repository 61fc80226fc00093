#pragma once

namespace orlo {

// What hosts an edit form inside a drop-down: the form asks it to close when the user
// confirms or cancels.
class IPopupEditHost {
public:
    virtual ~IPopupEditHost() = default;
    virtual void ClosePopup() = 0;
};

// The edited transfer object of an edit form; the form knows its concrete type.
class IFrmEditData {
public:
    virtual ~IFrmEditData() = default;
};

} // namespace orlo

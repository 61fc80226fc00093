#pragma once

namespace orlo {

class TTMArch;

// The named column layouts of the views. The layouts come with the column-layout store;
// until then it holds none and only empty layout lists are read.
class TSTColumnListList {
public:
    void Clear() {}
    void LoadLayouts(TTMArch& arch);
    void SaveLayouts(TTMArch& arch);
};

} // namespace orlo

#pragma once

#include <cstdint>
#include <vector>

#include "model/fileformat/TArch.h"
#include "model/fileformat/TMStream.h"

namespace orlo::test {

// The bytes the program's own writer makes of what `write` puts through an archive.
template <class WriteFn>
std::vector<std::uint8_t> Written(WriteFn write)
{
    TMemoryStream stream;
    TArch arch(stream);
    write(arch);
    return stream.Bytes();
}

} // namespace orlo::test

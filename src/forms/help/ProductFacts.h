#pragma once

#include <QString>

namespace orlo {

// What the program says about itself in its About box and Help menu. The values come from the
// build (the project's version and description, and the ORLOTASK_HOMEPAGE and
// ORLOTASK_SUPPORT_EMAIL settings of the top-level CMakeLists.txt), so that the package
// metadata and the program name the same addresses.
struct TProductFacts {
    QString Version; // "major.minor.patch"; its last component is shown as the build
    QString Comments; // one line about the program
    QString SupportEmail; // without "mailto:"
    QString HomePage; // a full URL
};

const TProductFacts& ProgramFacts();

} // namespace orlo

#pragma once

#include <QString>

namespace orlo {

// Plays a wave file to its end, keeping the interface responsive meanwhile (a local event
// loop). A missing file, an unreadable one or no sound device fail quietly: false, nothing
// shown. Playing stops after `maxMilliseconds` whatever happens.
bool PlaySoundAndWait(const QString& file, int maxMilliseconds = 30000);

} // namespace orlo

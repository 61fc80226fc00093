#pragma once

#include <QString>

namespace orlo {

// Plays a wave file to its end, keeping the interface responsive meanwhile (a local event
// loop). A missing file, an unreadable one or no sound device fail quietly: false, nothing
// shown. Playing stops after `maxMilliseconds` whatever happens.
bool PlaySoundAndWait(const QString& file, int maxMilliseconds = 30000);

// Starts playing a wave file and returns at once (a reminder's sound must never hold up the
// tick); the player goes when the sound has ended, after five minutes at most. Failures are
// skipped as above.
void PlaySoundInBackground(const QString& file);

} // namespace orlo

#pragma once

#include <QString>

namespace orlo {

// Starts playing a wave file and returns at once; the player goes when the sound has ended.
// A missing file, an unreadable one or no sound device are skipped without a word.
void PlaySoundInBackground(const QString& file);

} // namespace orlo

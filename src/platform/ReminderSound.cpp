/*
 * Plays a sound file once with a self-deleting QSoundEffect. Playback starts when loading ends,
 * and the effect is deleted on a load error, when playing stops, or after five minutes at the
 * latest.
 */
#include "platform/ReminderSound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace orlo {
namespace {
// However the device behaves, the player does not stay longer than this.
constexpr int MaxPlayMs = 5 * 60 * 1000;
} // namespace

void PlaySoundInBackground(const QString& file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile() || QCoreApplication::instance() == nullptr)
        return;
    // Parented to the application object, so it goes at exit at the latest.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
        else if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            effect->deleteLater();
    });
    // The effect is the timer's context, so the timer is dropped if the effect is deleted sooner.
    QTimer::singleShot(MaxPlayMs, effect, &QObject::deleteLater);
    // The source is set last, after the handlers are connected, so no status change is missed.
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

} // namespace orlo

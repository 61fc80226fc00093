/*
 * Plays a sound file either blocking in a local event loop or detached in the background. Both
 * paths drive a QSoundEffect from its status and playing signals: they start playback once the
 * status is Ready and finish when playback stops, on an Error status, or when a timer fires.
 */
#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace orlo {
namespace {

// However the device behaves, a sound played in the background does not stay longer than this.
constexpr int MaxBackgroundPlayMs = 5 * 60 * 1000;

bool Play(const QString& file, int maxMilliseconds)
{
    QSoundEffect effect;
    QEventLoop loop;
    // Set on the first start of playback, so the not-playing state before the sound begins does
    // not end the loop; only a later stop does.
    bool played = false;
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&effect, &loop] {
        if (effect.status() == QSoundEffect::Ready)
            effect.play();
        else if (effect.status() == QSoundEffect::Error)
            loop.quit();
    });
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&effect, &loop, &played] {
        if (effect.isPlaying())
            played = true;
        else if (played)
            loop.quit();
    });
    // Quits the loop even if the device never reports Ready, Error or an end of playback.
    QTimer::singleShot(maxMilliseconds, &loop, &QEventLoop::quit);
    effect.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    // The source may already be Ready right after setSource, with no status change left to trigger
    // the play above.
    if (effect.status() == QSoundEffect::Ready)
        effect.play();
    // An immediate Error means no signal will ever quit the loop, so the wait is skipped.
    if (effect.status() != QSoundEffect::Error)
        loop.exec();
    effect.stop();
    // A timeout before playback started yields false, because played is still unset.
    return played && effect.status() != QSoundEffect::Error;
}

} // namespace

bool PlaySoundAndWait(const QString& file, int maxMilliseconds)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    const bool played = Play(file, maxMilliseconds);
    // The sound's buffers are handed back with deleteLater: let them go now, also when no
    // event loop runs around this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return played;
}

void PlaySoundInBackground(const QString& file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile() || QCoreApplication::instance() == nullptr)
        return;
    // Parented to the application, so a player that never reaches deleteLater still goes with the
    // application.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        // The isPlaying check keeps a repeated Ready notification from restarting a sound that is
        // already playing.
        if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
        else if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            effect->deleteLater();
    });
    // Uses the effect as context, so the timer is dropped if the effect was already deleted.
    QTimer::singleShot(MaxBackgroundPlayMs, effect, &QObject::deleteLater);
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

} // namespace orlo

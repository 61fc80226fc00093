#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace orlo {
namespace {

bool Play(const QString& file, int maxMilliseconds)
{
    QSoundEffect effect;
    QEventLoop loop;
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
    QTimer::singleShot(maxMilliseconds, &loop, &QEventLoop::quit);
    effect.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    if (effect.status() == QSoundEffect::Ready)
        effect.play();
    if (effect.status() != QSoundEffect::Error)
        loop.exec();
    effect.stop();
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

} // namespace orlo

#include "platform/SoundPlayer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace orlo {

bool PlaySoundAndWait(const QString& file, int maxMilliseconds)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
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

} // namespace orlo

/*
 * Draws the task grid's 16-pixel icons with QPainter and hands them out from function-local
 * caches: six-entry tables for priority and status, a map filled on demand for category image
 * indexes, and a sixteen-slot table for info-flag combinations. Blank gives the transparent canvas
 * that every icon starts from, and Disc paints the round badges. Because these are pixmaps, the Qt
 * GUI application must exist before the first call.
 */
#include "controllers/taskview/TaskImages.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <map>

namespace orlo::TaskImages {

namespace {

constexpr int Size = 16;

QPixmap Blank()
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon Disc(const QColor& color, const QString& mark)
{
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(140));
    painter.setBrush(color);
    // With a 1.5 inset and a 13-pixel diameter, the antialiased one-pixel outline stays inside the
    // 16-pixel canvas.
    painter.drawEllipse(QRectF(1.5, 1.5, Size - 3, Size - 3));
    if (!mark.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, mark);
    }
    return QIcon(pixmap);
}

} // namespace

QIcon Priority(std::uint8_t priority)
{
    // Cool colours for low priorities, warm ones for high, as a reader expects.
    static const std::array<QIcon, 6> icons = {
        Disc(QColor(0x8a, 0xa4, 0xc8), QStringLiteral("-")), Disc(QColor(0x5b, 0x9b, 0xd5), QString()),
        Disc(QColor(0x70, 0xad, 0x47), QString()),           Disc(QColor(0xff, 0xc0, 0x00), QString()),
        Disc(QColor(0xed, 0x7d, 0x31), QStringLiteral("!")), Disc(QColor(0xc0, 0x00, 0x00), QStringLiteral("!")),
    };
    // A value of 6 or more falls outside the table and gives a null icon, so the cell stays empty.
    return priority < icons.size() ? icons[priority] : QIcon();
}

QIcon Status(std::uint8_t status)
{
    static const std::array<QIcon, 6> icons = {
        Disc(QColor(0xbf, 0xbf, 0xbf), QString()),           Disc(QColor(0x44, 0x72, 0xc4), QStringLiteral(">")),
        Disc(QColor(0xff, 0xc0, 0x00), QStringLiteral("…")), Disc(QColor(0xa5, 0xa5, 0xa5), QStringLiteral("=")),
        Disc(QColor(0x7f, 0x7f, 0x7f), QStringLiteral("x")), Disc(QColor(0x70, 0xad, 0x47), QStringLiteral("✓")),
    };
    // As with priorities, a status of 6 or more gives a null icon.
    return status < icons.size() ? icons[status] : QIcon();
}

QIcon Category(std::int32_t imageIndex)
{
    static std::map<std::int32_t, QIcon> icons;
    auto found = icons.find(imageIndex);
    if (found != icons.end())
        return found->second;
    QPixmap pixmap = Blank();
    {
        QPainter painter(&pixmap);
        // A folder tab in one of twelve hues, so neighbouring indexes look different.
        const QColor color = QColor::fromHsv(static_cast<int>((imageIndex < 0 ? 0 : imageIndex) * 47 % 360), 140, 220);
        painter.setPen(color.darker(150));
        painter.setBrush(color);
        painter.drawRect(1, 4, Size - 3, Size - 6);
        painter.drawRect(1, 2, 6, 2);
    }
    // Each index is drawn once; later calls return the cached icon.
    return icons.emplace(imageIndex, QIcon(pixmap)).first->second;
}

QString InfoFlagsText(std::uint8_t flags)
{
    // In the order of the image's quadrants.
    const char* names[] = {"Note", "Reminder", "Recurrence", "Hyperlink"};
    QStringList shown;
    // Only the low four bits count: flags 3 gives "Note, Reminder", and 0 gives an empty text.
    for (int bit = 0; bit < 4; ++bit)
        if (flags & (1 << bit))
            shown << QObject::tr(names[bit]);
    return shown.join(QStringLiteral(", "));
}

QIcon InfoFlags(std::uint8_t flags)
{
    // The higher bits are dropped so that the value can index the sixteen-slot cache.
    flags &= 0x0f;
    if (flags == 0)
        return QIcon();
    static std::array<QIcon, 16> icons;
    QIcon& icon = icons[flags];
    // A null slot means that combination has not been drawn yet.
    if (!icon.isNull())
        return icon;
    // Four quadrants, one per flag (note, alarm, recurrence, link), so that a combination reads
    // at a glance and every flag keeps its place.
    QPixmap pixmap = Blank();
    QPainter painter(&pixmap);
    const QColor colors[] = {QColor(0x44, 0x72, 0xc4), QColor(0xc0, 0x00, 0x00), QColor(0x70, 0xad, 0x47),
                             QColor(0x7f, 0x3f, 0xbf)};
    for (int bit = 0; bit < 4; ++bit) {
        if (!(flags & (1 << bit)))
            continue;
        painter.setPen(colors[bit].darker(140));
        painter.setBrush(colors[bit]);
        // Bits 0 and 1 fill the top row and bits 2 and 3 the bottom row; bit 3, for example, lands
        // at (9, 9).
        painter.drawRect((bit % 2) * 8 + 1, (bit / 2) * 8 + 1, 5, 5);
    }
    // Painting is ended before the pixmap is turned into the icon.
    painter.end();
    icon = QIcon(pixmap);
    return icon;
}

} // namespace orlo::TaskImages

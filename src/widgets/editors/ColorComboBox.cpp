/*
 * Lists the sixteen basic colours, each as a swatch icon with its name, and keeps the QColor in
 * the item data. color() reads that data, and setColor searches it. setColor drops the alpha and
 * adds any colour not yet listed as a new item named by its #rrggbb text. Only a user's choice
 * emits colorChanged.
 */
#include "widgets/editors/ColorComboBox.h"

#include <QPainter>
#include <QPixmap>

namespace orlo {
namespace {

struct TNamedColor {
    const char* Name;
    QRgb Value;
};

// The sixteen basic colours, as colour boxes of rich-text toolbars list them.
constexpr TNamedColor BasicColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

QIcon Swatch(const QColor& color)
{
    // The rectangle is shrunk by one pixel on the right and bottom so the gray border falls inside
    // the 16×12 pixmap.
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent)
{
    for (const TNamedColor& named : BasicColors)
        AddColor(QColor::fromRgb(named.Value), tr(named.Name));
    // Only a choice of the user's is a change; setColor stays silent.
    connect(this, &QComboBox::activated, this, [this] { emit colorChanged(color()); });
}

int TColorComboBox::AddColor(const QColor& color, const QString& name)
{
    addItem(Swatch(color), name, color);
    // addItem appends, so the new item is always the last.
    return count() - 1;
}

QColor TColorComboBox::color() const
{
    return currentData().value<QColor>();
}

void TColorComboBox::setColor(const QColor& color)
{
    // rgb() makes the colour opaque, so semi-transparent red matches the listed Red. An invalid
    // colour shows as black.
    const QColor opaque = color.isValid() ? QColor::fromRgb(color.rgb()) : QColor(Qt::black);
    int index = findData(opaque);
    if (index < 0)
        index = AddColor(opaque, opaque.name());
    // setCurrentIndex does not emit activated, so no colorChanged follows.
    setCurrentIndex(index);
}

} // namespace orlo

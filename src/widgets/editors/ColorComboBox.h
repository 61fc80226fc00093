#pragma once

#include <QColor>
#include <QComboBox>

namespace orlo {

// A drop-down list of colours, each shown as a swatch with its name: the sixteen basic
// colours, and any other colour it is set to (added to the list as its #rrggbb text).
class TColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorComboBox(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);

signals:
    // The user chose another colour.
    void colorChanged(const QColor& color);

private:
    int AddColor(const QColor& color, const QString& name);
};

} // namespace orlo

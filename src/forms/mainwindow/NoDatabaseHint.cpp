/*
 * Shows a label over the task grid's viewport that says why no database is open. Update finds or
 * creates the viewport's hint, fills it and shows or hides it. The hint filters the viewport's
 * events so that it keeps covering the viewport after each resize.
 */
#include "forms/mainwindow/NoDatabaseHint.h"

#include <QEvent>

#include "model/core/TMFacade.h"

namespace orlo {

TNoDatabaseHint::TNoDatabaseHint(QWidget& viewport) : QLabel(&viewport)
{
    setObjectName("NoDatabaseHint");
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse); // the path can be copied
    setContentsMargins(24, 24, 24, 24);
    setAutoFillBackground(true);
    setGeometry(viewport.rect());
    viewport.installEventFilter(this);
}

QString TNoDatabaseHint::TextFor(const TTMFacade& facade)
{
    // An open database yields empty text before a refused password or a load message is looked at.
    if (facade.IsOpen())
        return {};
    if (facade.IsLoadRefused())
        return tr("No database is open: its password was not given.\nStart the program again to enter it.");
    const std::string& message = facade.GetLastLoadMessage();
    // An empty last load message falls back to the generic text.
    return message.empty() ? tr("No database is open.") : QString::fromStdString(message);
}

void TNoDatabaseHint::Update(QWidget& viewport, const TTMFacade& facade)
{
    // Only direct children are searched, so repeated calls reuse the hint this viewport already
    // has instead of adding another label.
    auto* hint = viewport.findChild<TNoDatabaseHint*>(QString(), Qt::FindDirectChildrenOnly);
    const QString text = TextFor(facade);
    if (text.isEmpty()) {
        if (hint)
            hint->hide();
        return;
    }
    if (!hint)
        hint = new TNoDatabaseHint(viewport);
    hint->setText(text);
    hint->setAccessibleName(text);
    hint->show();
    // Raised so it stays on top of the viewport's other children.
    hint->raise();
}

bool TNoDatabaseHint::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the viewport matter here; the event is still passed on, so the filter never
    // swallows it.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QLabel::eventFilter(watched, event);
}

} // namespace orlo

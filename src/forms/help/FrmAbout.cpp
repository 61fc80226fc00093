/*
 * Builds the About dialog from the product facts: the program icon at 64 pixels beside the bold
 * title, the version line and two link labels, with "Ok" below them. The link labels never open a
 * URL themselves; each hands its activation to the stored opener, which is
 * QDesktopServices::openUrl unless the caller supplies one. ShowAbout creates the box on the
 * stack, sizes it, centres it on the parent's screen or the primary one, and runs it modally. A
 * left click on the background accepts it like "Ok".
 */
#include "forms/help/FrmAbout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "forms/help/ProductFacts.h"
#include "forms/desktop/ProgramIcon.h"

namespace orlo {

// An empty opener is replaced here, so openUrl_ is never empty by the time a link is activated.
TFrmAbout::TFrmAbout(const TProductFacts& facts, TOpenUrl openUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      openUrl_(openUrl ? std::move(openUrl) : TOpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })),
      version_(new QLabel(VersionText(facts.Version, facts.Comments), this)),
      support_(Link(QStringLiteral("mailto:") + facts.SupportEmail, facts.SupportEmail, tr("Support e-mail"))),
      homePage_(Link(facts.HomePage, facts.HomePage, tr("Home page"))), ok_(new QPushButton(tr("Ok"), this))
{
    const QString title = QApplication::applicationDisplayName();
    setWindowTitle(tr("About") + ' ' + title);
    setAccessibleName(windowTitle());

    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    picture->setAccessibleName(title);
    auto* name = new QLabel(title, this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    // The title is drawn at 1.6 times the dialog's normal point size.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
    name->setFont(nameFont);
    name->setAccessibleName(title);

    version_->setWordWrap(true);
    version_->setAccessibleName(version_->text());
    ok_->setAccessibleName(ok_->text());
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &TFrmAbout::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version_);
    texts->addSpacing(8);
    texts->addWidget(support_);
    texts->addWidget(homePage_);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // Fixed size: the box is as large as its contents need, at least this wide.
    setMinimumWidth(380);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* TFrmAbout::Link(const QString& url, const QString& text, const QString& what)
{
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::RichText);
    // Both the URL and the text are HTML-escaped, so an "&" or "<" in the facts shows literally
    // and cannot break the anchor markup; "a&b" becomes "a&amp;b" inside the tag.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external opening off, the label only emits linkActivated, so every link goes through
    // openUrl_ and a replaced opener sees each click instead of the desktop.
    label->setOpenExternalLinks(false);
    label->setToolTip(url);
    label->setAccessibleName(text);
    label->setAccessibleDescription(what);
    connect(label, &QLabel::linkActivated, this, [this](const QString& link) { openUrl_(QUrl(link)); });
    return label;
}

QString TFrmAbout::VersionText(const QString& version, const QString& comments)
{
    QString text = tr("Version: ");
    if (version.isEmpty())
        return text;
    // The last dot splits the build from the rest: "1.2.3" with comments "Beta" gives "Version:
    // 1.2  (Build: 3) Beta"; "7" has no dot and gives "Version: 7 Beta". An empty version returns
    // before this, without the comments.
    const qsizetype dot = version.lastIndexOf('.');
    if (dot < 0)
        return text + version + ' ' + comments;
    return text + version.left(dot) + QStringLiteral("  (Build: ") + version.mid(dot + 1) + QStringLiteral(") ") +
           comments;
}

void TFrmAbout::ShowAbout(const TProductFacts& facts, const TOpenUrl& openUrl, QWidget* parent)
{
    TFrmAbout box(facts, openUrl, parent);
    // The size is settled first so that rect() below is the final one; centring an unsized box
    // would place it off-centre.
    box.adjustSize();
    // primaryScreen can be null when no screen is available; the box then stays where Qt puts it.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        box.move(screen->availableGeometry().center() - box.rect().center());
    box.exec();
}

void TFrmAbout::mousePressEvent(QMouseEvent* event)
{
    // The links and the button take their own clicks; a click anywhere else closes the box.
    if (event->button() == Qt::LeftButton) {
        accept();
        return;
    }
    // Any other button keeps QDialog's default handling.
    QDialog::mousePressEvent(event);
}

} // namespace orlo

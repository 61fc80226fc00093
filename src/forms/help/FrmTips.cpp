/*
 * Shows one tip at a time from a list held in memory, stepping with Previous and Next that wrap at
 * both ends, and starting at a random tip. The constructor builds the layout, disables stepping
 * when there is at most one tip, and picks the first index through the injected chooser or a
 * clock-seeded one, falling back to 0 when the chooser answers out of range. LoadTips turns a
 * UTF-8 file into its trimmed, non-blank lines. The dialog deletes itself when closed, and done
 * writes the startup check box into the options and saves them once.
 */
#include "forms/help/FrmTips.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <random>

#include "settings/TMApplicationPropManager.h"

namespace orlo {

namespace {

QPushButton* Button(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setAccessibleName(caption);
    button->setAccessibleDescription(hint);
    // Auto-default is off so that Enter on a focused Previous or Next does not press it; Close is
    // the only default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFrmTips::TFrmTips(QStringList tips, TTMApplicationPropManager& options, TRandomIndex randomIndex, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), tips_(std::move(tips)), options_(options),
      tip_(new QLabel(this)), previous_(Button(tr("Previouse"), tr("Previouse Tip"), this)),
      next_(Button(tr("Next"), tr("Next Tip"), this)), showAtStartup_(new QCheckBox(tr("Show tips at startup"), this)),
      close_(Button(tr("Close"), tr("Close"), this))
{
    setWindowTitle(tr("The Tip of the Day"));
    setAccessibleName(windowTitle());
    // The dialog frees itself on closing, so a plain pointer to it dangles afterwards; only a
    // guarded pointer stays valid.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* heading = new QLabel(tr("Did you know..."), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    heading->setAccessibleName(heading->text());

    tip_->setWordWrap(true);
    tip_->setTextFormat(Qt::PlainText);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The tip area keeps at least 360 by 90 pixels whatever the length of the current tip.
    tip_->setMinimumSize(360, 90);
    tip_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    showAtStartup_->setChecked(options_.GetShowTipsAtStartup());
    showAtStartup_->setAccessibleName(showAtStartup_->text());

    // With one tip or none stepping has nothing to change, so both step buttons are disabled.
    const bool several = tips_.size() > 1;
    previous_->setEnabled(several);
    next_->setEnabled(several);
    close_->setDefault(true);
    connect(next_, &QPushButton::clicked, this, &TFrmTips::NextTip);
    connect(previous_, &QPushButton::clicked, this, &TFrmTips::PreviousTip);
    connect(close_, &QPushButton::clicked, this, &TFrmTips::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showAtStartup_);
    buttons->addStretch();
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tip_, 1);
    layout->addLayout(buttons);

    if (!tips_.isEmpty()) {
        const int count = static_cast<int>(tips_.size());
        // The chooser's answer is checked before use: with 5 tips an answer of 2 starts at tip 2,
        // an answer of 7 or -1 starts at tip 0. An empty list leaves index_ at 0 and shows an
        // empty text.
        const int first = randomIndex ? randomIndex(count) : ClockSeededIndex(count);
        index_ = first >= 0 && first < count ? first : 0;
    }
    ShowCurrent();
}

QStringList TFrmTips::LoadTips(const QString& fileName)
{
    QFile file(fileName);
    // A missing or unreadable file gives an empty list, which callers treat as nothing to show.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList tips;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString tip = line.trimmed(); // also drops the carriage return of a Windows file
        if (!tip.isEmpty())
            tips.append(tip);
    }
    return tips;
}

int TFrmTips::ClockSeededIndex(int count)
{
    // The seed is the clock's tick count cut to the generator's 32-bit type; two calls within the
    // same tick give the same index.
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    // count must be at least 1 for the range 0 to count - 1; the constructor calls this only for a
    // non-empty list.
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

void TFrmTips::NextTip()
{
    if (tips_.isEmpty())
        return;
    // With 3 tips, index 2 wraps forward to 0.
    index_ = index_ + 1 < tips_.size() ? index_ + 1 : 0;
    ShowCurrent();
}

void TFrmTips::PreviousTip()
{
    if (tips_.isEmpty())
        return;
    // With 3 tips, index 0 wraps back to 2.
    index_ = index_ > 0 ? index_ - 1 : static_cast<int>(tips_.size()) - 1;
    ShowCurrent();
}

void TFrmTips::ShowCurrent()
{
    const QString text = tips_.isEmpty() ? QString() : tips_.at(index_);
    // The three spaces indent only the shown text; the accessible name gets the tip without them.
    tip_->setText(QStringLiteral("   ") + text);
    tip_->setAccessibleName(text);
}

void TFrmTips::done(int result)
{
    // Every way of closing (the Close button, the title bar, Escape) ends here once.
    if (!stored_) {
        // The flag is set before saving, so a second call of done does not write the options
        // again.
        stored_ = true;
        options_.SetShowTipsAtStartup(showAtStartup_->isChecked());
        options_.SaveSettings();
    }
    QDialog::done(result);
}

} // namespace orlo

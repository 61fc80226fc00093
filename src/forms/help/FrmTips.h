#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace orlo {

class TTMApplicationPropManager;

// "The Tip of the Day": one tip of the tips file at a time, stepping forwards and backwards with
// wrap-around, starting at a random tip. Non-modal and on top; on closing it stores "Show tips
// at startup" in the options, saves the settings file and frees itself.
class TFrmTips : public QDialog {
    Q_OBJECT
public:
    // Picks the first tip: a number from 0 to count - 1 (count is at least 1).
    using TRandomIndex = std::function<int(int count)>;

    TFrmTips(QStringList tips, TTMApplicationPropManager& options, TRandomIndex randomIndex = {},
             QWidget* parent = nullptr);

    // The tips of a tips file (UTF-8, one a line; blank lines are no tips). Empty when the file
    // cannot be read.
    static QStringList LoadTips(const QString& fileName);
    // A random index seeded from the clock.
    static int ClockSeededIndex(int count);

    int CurrentIndex() const { return index_; }
    QLabel* TipLabel() const { return tip_; }
    QPushButton* NextButton() const { return next_; }
    QPushButton* PreviousButton() const { return previous_; }
    QCheckBox* ShowAtStartupBox() const { return showAtStartup_; }
    QPushButton* CloseButton() const { return close_; }

public slots:
    void NextTip();
    void PreviousTip();

protected:
    void done(int result) override;

private:
    void ShowCurrent();

    QStringList tips_;
    TTMApplicationPropManager& options_;
    int index_ = 0;
    bool stored_ = false;
    QLabel* tip_;
    QPushButton* previous_;
    QPushButton* next_;
    QCheckBox* showAtStartup_;
    QPushButton* close_;
};

} // namespace orlo

#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

namespace orlo {

struct TProductFacts;

// The About box: the program's title, version and build, and links to the support address and
// the home page. A click on the background or "Ok" closes it.
class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    using TOpenUrl = std::function<bool(const QUrl&)>;

    // `openUrl` opens the links (the desktop's handler when empty).
    TFrmAbout(const TProductFacts& facts, TOpenUrl openUrl = {}, QWidget* parent = nullptr);

    // "Version: 1.2  (Build: 3) comments" for the version "1.2.3"; "Version: " alone when the
    // version is unknown.
    static QString VersionText(const QString& version, const QString& comments);

    // Shows the box modally over `parent`, centred on the screen.
    static void ShowAbout(const TProductFacts& facts, const TOpenUrl& openUrl, QWidget* parent);

    QLabel* VersionLabel() const { return version_; }
    QLabel* SupportLink() const { return support_; }
    QLabel* HomePageLink() const { return homePage_; }
    QPushButton* OkButton() const { return ok_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* Link(const QString& url, const QString& text, const QString& what);

    TOpenUrl openUrl_;
    QLabel* version_;
    QLabel* support_;
    QLabel* homePage_;
    QPushButton* ok_;
};

} // namespace orlo

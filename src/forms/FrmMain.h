#pragma once

#include <QMainWindow>

#include <functional>

class QLabel;

namespace orlo {

class TTMFacade;
class TTMApplicationPropManager;

// The main window. Constructing it binds the views to the model and loads the database;
// closing it stores the layouts, saves the database and the settings.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    TFrmMain(TTMFacade& facade, TTMApplicationPropManager& options, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Saves the database; set by the data module so that failures are reported in one place.
    std::function<bool()> SaveDatabase;
    // Whether the last load succeeded.
    bool IsLoaded() const { return loaded_; }
    void ShowStatus(const QString& text);
    void BringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RefreshSummary();

    TTMFacade& facade_;
    TTMApplicationPropManager& options_;
    QLabel* summary_;
    bool loaded_ = false;
    bool shutDown_ = false;
};

} // namespace orlo

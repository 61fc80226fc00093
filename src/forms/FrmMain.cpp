#include "forms/FrmMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

#include "model/ITMCategory.h"
#include "model/ITMTaskManager.h"
#include "model/TMFacade.h"
#include "model/TMProduct.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {

TFrmMain::TFrmMain(TTMFacade& facade, TTMApplicationPropManager& options, QWidget* parent)
    : QMainWindow(parent), facade_(facade), options_(options), summary_(new QLabel(this))
{
    setObjectName("FrmMain");
    setWindowTitle(ProductName);
    resize(900, 600);
    summary_->setAlignment(Qt::AlignCenter);
    setCentralWidget(summary_);
    statusBar();
    loaded_ = facade_.Load(true);
    RefreshSummary();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::RefreshSummary()
{
    if (!facade_.IsOpen()) {
        summary_->setText("No database is open.");
        return;
    }
    summary_->setText(QString("%1 categories, %2 tasks")
                          .arg(facade_.GetCategoryManager().GetRoot()->GetChildCount())
                          .arg(facade_.GetTaskManager().GetCount()));
}

void TFrmMain::ShowStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

void TFrmMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    if (!shutDown_) {
        shutDown_ = true;
        if (SaveDatabase)
            SaveDatabase();
        options_.SaveSettings();
    }
    event->accept();
}

} // namespace orlo

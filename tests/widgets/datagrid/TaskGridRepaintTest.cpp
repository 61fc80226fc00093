// What the task grid repaints after a change of rows: a changed row repaints that row, not the
// whole view, also when the change came while painting was held (as an update bracket holds it).

#include <QPaintEvent>

#include "GridFixture.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo {
namespace {

using test::GridFixture;
using test::GridTask;
using test::GridTestModel;

// The areas the viewport is asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& viewport) { viewport.installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class TaskGridRepaintTest : public GridFixture {
protected:
    QRect rowArea(const QString& key) const
    {
        const QRect first = grid.view()->visualRect(cell(key, GridTestModel::Name));
        return QRect(0, first.top(), grid.view()->viewport()->width(), first.height());
    }
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(TaskGridRepaintTest, aChangedRow_repaintsThatRowOnly)
{
    settle();
    PaintRecorder recorder(*grid.view()->viewport());
    const int row = rowOf("{B}");

    model.changeTask(row, [](GridTask& t) { t.name = "Buy oat milk"; });
    settle();

    EXPECT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE(rowArea("{B}").contains(recorder.painted.boundingRect()))
        << "painted " << recorder.painted.boundingRect().height() << " pixels high";
}

TEST_F(TaskGridRepaintTest, aChangeWhilePaintingIsHeld_isPaintedWhenTheHoldEnds)
{
    settle();
    DataGridView& view = *grid.view();
    PaintRecorder recorder(*view.viewport());

    view.setPaintingHeld(true);
    model.changeTask(rowOf("{D}"), [](GridTask& t) { t.name = "Call Ann back"; });
    settle();
    recorder.painted = QRegion(); // asked for while held, and not painted
    view.setPaintingHeld(false);
    settle();

    EXPECT_TRUE(recorder.painted.intersects(rowArea("{D}")));
    EXPECT_TRUE(rowArea("{D}").contains(recorder.painted.boundingRect()));
}

} // namespace
} // namespace orlo

/*
 * Builds a vertical splitter, all in its constructor: an upper pane of bounded height with an
 * empty column for callers to fill, and the diff view below.
 */
#include "UI/History/DetailSplitView.h"

#include "UI/MainWindow/SlotViews.h"

#include <QVBoxLayout>

DetailSplitView::DetailSplitView(WorkspaceStore& store, DiffSource source, UpperHeights upperHeights, QWidget* parent)
    : QSplitter(Qt::Vertical, parent) {
    setChildrenCollapsible(false);
    m_upper = new QWidget(this);
    m_upper->setMinimumHeight(upperHeights.minimum);
    m_upper->setMaximumHeight(upperHeights.maximum);
    m_upper->setBackgroundRole(QPalette::Window);
    m_upper->setAutoFillBackground(true);
    m_upperColumn = new QVBoxLayout(m_upper);
    m_upperColumn->setContentsMargins(0, 0, 0, 0);
    m_upperColumn->setSpacing(0);
    addWidget(m_upper);
    m_diff = SlotViews::diffView(store, std::nullopt, source, this);
    m_diff->setMinimumHeight(diffMinimumHeight);
    addWidget(m_diff);
    // Index 1 is the diff: when the splitter grows, it takes the extra height and the upper pane
    // stays as set.
    setStretchFactor(1, 1);
    setSizes({upperHeights.ideal, 10 * upperHeights.ideal});
}

#pragma once

#include "Core/Models/DiffSource.h"

#include <QSplitter>

class QVBoxLayout;
class WorkspaceStore;

// The split of the commit and stash detail columns: an upper pane on the window background, whose height
// the divider moves within its limits, above the diff viewer of the commit's or stash's files (`source`),
// which keeps its minimum.
class DetailSplitView final : public QSplitter {
    Q_OBJECT
public:
    struct UpperHeights {
        int minimum;
        int ideal;
        int maximum;
    };
    static constexpr int diffMinimumHeight = 260;

    DetailSplitView(WorkspaceStore& store, DiffSource source, UpperHeights upperHeights, QWidget* parent = nullptr);

    // Where the upper pane's parts go, top to bottom.
    QVBoxLayout* upperColumn() const { return m_upperColumn; }
    QWidget* upperPane() const { return m_upper; }
    // The diff viewer; its file is set through SlotViews::setDiffViewFile.
    QWidget* diff() const { return m_diff; }

private:
    QWidget* m_upper;
    QVBoxLayout* m_upperColumn;
    QWidget* m_diff;
};

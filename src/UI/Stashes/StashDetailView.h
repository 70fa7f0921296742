#pragma once

#include "Core/Models/RefModels.h"

#include <QWidget>

#include <optional>

class ChangedFilesStrip;
class DetailSplitView;
class ContentUnavailableView;
class DesignButton;
class ElidedLabel;
class LineLimitedLabel;
class QLabel;
class QStackedWidget;
class WorkspaceStore;

// The detail column of the stashes: the chosen stash's ref, branch and message with the buttons that drop,
// apply or pop it at once, its files, and below a draggable divider the chosen file's diff (staging off).
class StashDetailView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int upperMinimumHeight = 130;
    static constexpr int upperIdealHeight = 175;
    static constexpr int upperMaximumHeight = 260;
    // Lines of the message the header shows before it ends the last with "…".
    static constexpr int messageLineLimit = 2;

    explicit StashDetailView(WorkspaceStore& store, QWidget* parent = nullptr);

private:
    void follow();

    WorkspaceStore& m_store;
    QStackedWidget* m_pages;
    ElidedLabel* m_refName;
    ElidedLabel* m_branch;
    LineLimitedLabel* m_message;
    DesignButton* m_drop;
    DesignButton* m_apply;
    DesignButton* m_pop;
    ChangedFilesStrip* m_files;
    DetailSplitView* m_splitter;
    std::optional<StashEntry> m_shownStash;
    std::optional<FileChange> m_shownFile;
};

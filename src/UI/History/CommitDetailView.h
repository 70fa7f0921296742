#pragma once

#include "Core/Models/CommitModels.h"

#include <QWidget>

#include <optional>

class ChangedFilesStrip;
class CommitMetadataCard;
class ContentUnavailableView;
class DetailSplitView;
class QStackedWidget;
class WorkspaceStore;

// The detail column of the history: the selected commit's metadata card and changed files above a
// draggable divider, the chosen file's diff below it (staging off). Without a selected commit it says so.
class CommitDetailView final : public QWidget {
    Q_OBJECT
public:
    // The ideal upper pane holds the card and six rows of changed files, at the default window size even
    // with the console open.
    static constexpr int upperMinimumHeight = 155;
    static constexpr int upperIdealHeight = 310;
    static constexpr int upperMaximumHeight = 400;

    explicit CommitDetailView(WorkspaceStore& store, QWidget* parent = nullptr);

    // The file shown: the chosen one when the commit has it, else its first; none without files.
    static std::optional<FileChange> selectedFile(const std::optional<Commit>& commit,
                                                  const std::optional<QUuid>& chosenFileID);

private:
    void follow();
    void showFileMenu(const FileChange& file, const QPoint& globalPosition);

    WorkspaceStore& m_store;
    QStackedWidget* m_pages;
    ContentUnavailableView* m_placeholder;
    DetailSplitView* m_splitter;
    CommitMetadataCard* m_card;
    ChangedFilesStrip* m_files;
    std::optional<FileChange> m_shownFile;
};

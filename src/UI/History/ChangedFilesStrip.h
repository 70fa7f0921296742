#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class CountBadge;
class QLabel;
class QListView;
class QStackedWidget;
class ChangedFileListModel;

// The list of a commit's or a stash's changed files under a titled header with their count: one painted
// row per file (status badge, path cut in the middle, line counts), the chosen file highlighted. A click
// reports the file; so does a right click, with where the menu goes.
class ChangedFilesStrip final : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QString title;
        QString emptyText;
        qreal cornerRadius;
        qreal verticalRowPadding;
        qreal selectedFillOpacity;
        qreal selectedStrokeOpacity;
        // Commits show "+a -d" together once either is above 0; stashes show each count only above 0.
        bool showsBothCountsTogether;
    };

    ChangedFilesStrip(Style style, QWidget* parent = nullptr);

    void setFiles(const QList<FileChange>& files, const std::optional<QUuid>& chosenID);
    const QList<FileChange>& files() const;

Q_SIGNALS:
    void fileClicked(const QUuid& fileID);
    void fileMenuRequested(const FileChange& file, const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    CountBadge* m_count;
    QStackedWidget* m_content;
    QLabel* m_emptyText;
    QListView* m_list;
    ChangedFileListModel* m_model;
};

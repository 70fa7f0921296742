#pragma once

#include "Core/Models/WorkingCopyModels.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// Which staging buttons a hunk header and the file header offer for the lines picked in a diff, and what
// each one acts on. Only the file's own current lines count: ids left over from before a reload match
// nothing.
namespace DiffStagingActions {

enum class Action { discardLines, stageLines, unstageLines, discardHunk, toggleHunk };
enum class Style { bordered, prominent, prominentSecondary };

struct Button {
    Action action = Action::stageLines;
    QString title;
    Style style = Style::bordered;
    QString help;
    QSet<QUuid> lineIDs;  // the lines it acts on (removed from the selection before the call); none for hunks

    bool operator==(const Button&) const = default;
};

// "Stage 1 Line", "Discard 3 Lines".
QString linesTitle(const QString& verb, qsizetype count);

// The buttons of a hunk's header row, left to right.
QList<Button> hunkButtons(const DiffHunk& hunk, const QSet<QUuid>& selectedLineIDs);
// The file header's button for the selected lines: stage the unstaged ones, else unstage the staged ones.
std::optional<Button> selectedLinesButton(const FileChange& file, const QSet<QUuid>& selectedLineIDs);

}  // namespace DiffStagingActions

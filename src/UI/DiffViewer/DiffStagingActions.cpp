/*
 * Decides which buttons to offer by sorting the picked changed lines into staged and unstaged
 * ones. Unstaged lines take precedence both for one hunk and for the whole file; only a hunk falls
 * back to whole-hunk buttons when none of its lines is picked. Nothing is staged here: each button
 * carries the action and line ids for the caller to run.
 */
#include "UI/DiffViewer/DiffStagingActions.h"

namespace DiffStagingActions {

namespace {

struct SelectedLines {
    QSet<QUuid> unstaged;
    QSet<QUuid> staged;
};

// Adds to `selected` without clearing it, so one result can gather several hunks.
void collect(const DiffHunk& hunk, const QSet<QUuid>& selectedLineIDs, SelectedLines& selected) {
    for (const DiffLine& line : hunk.lines) {
        if (line.kind == DiffLine::Kind::context || !selectedLineIDs.contains(line.id)) continue;
        (line.isStaged ? selected.staged : selected.unstaged).insert(line.id);
    }
}

}  // namespace

QString linesTitle(const QString& verb, qsizetype count) {
    return QStringLiteral("%1 %2 %3").arg(verb).arg(count).arg(count == 1 ? QStringLiteral("Line") : QStringLiteral("Lines"));
}

QList<Button> hunkButtons(const DiffHunk& hunk, const QSet<QUuid>& selectedLineIDs) {
    SelectedLines selected;
    collect(hunk, selectedLineIDs, selected);
    // With two unstaged lines and one staged line picked, the buttons read "Discard 2 Lines" and
    // "Stage 2 Lines", and the staged id is in neither.
    if (!selected.unstaged.isEmpty()) {
        const qsizetype n = selected.unstaged.size();
        return {{Action::discardLines, linesTitle("Discard", n), Style::bordered, {}, selected.unstaged},
                {Action::stageLines, linesTitle("Stage", n), Style::prominent, {}, selected.unstaged}};
    }
    if (!selected.staged.isEmpty()) {
        return {{Action::unstageLines, linesTitle("Unstage", selected.staged.size()), Style::prominentSecondary, {},
                 selected.staged}};
    }
    QList<Button> buttons;
    // Discard depends on the lines themselves, while the toggle's title and style follow the
    // hunk's own isStaged flag.
    const bool hasUnstaged = std::any_of(hunk.lines.begin(), hunk.lines.end(), [](const DiffLine& line) {
        return line.kind != DiffLine::Kind::context && !line.isStaged;
    });
    if (hasUnstaged)
        buttons.append({Action::discardHunk, "Discard", Style::bordered, "Discard unstaged changes in this hunk", {}});
    buttons.append({Action::toggleHunk, hunk.isStaged ? "Unstage Hunk" : "Stage Hunk",
                    hunk.isStaged ? Style::prominentSecondary : Style::prominent, {}, {}});
    return buttons;
}

std::optional<Button> selectedLinesButton(const FileChange& file, const QSet<QUuid>& selectedLineIDs) {
    if (selectedLineIDs.isEmpty()) return std::nullopt;
    SelectedLines selected;
    // Every hunk is collected before choosing, so one unstaged line anywhere in the file makes
    // this a stage button.
    for (const DiffHunk& hunk : file.hunks) collect(hunk, selectedLineIDs, selected);
    if (!selected.unstaged.isEmpty())
        return Button{Action::stageLines, linesTitle("Stage", selected.unstaged.size()), Style::prominent, {},
                      selected.unstaged};
    if (!selected.staged.isEmpty())
        return Button{Action::unstageLines, linesTitle("Unstage", selected.staged.size()), Style::prominentSecondary,
                      {}, selected.staged};
    // Reached when no selected id belongs to a changed line of this file.
    return std::nullopt;
}

}  // namespace DiffStagingActions

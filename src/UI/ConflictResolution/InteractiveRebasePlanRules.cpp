/*
 * Computes from a list of plan entries what the rebase sheet may show and allow, and applies bulk
 * edits to that list in place. The warning and the start check share one test, so a plan that
 * earns the warning cannot start. Nothing is kept between calls.
 */
#include "UI/ConflictResolution/InteractiveRebasePlanRules.h"

#include <QStringList>

#include <algorithm>

namespace InteractiveRebasePlanRules {

namespace {

using Action = InteractiveRebaseAction;

// The first row that is not dropped.
const InteractiveRebaseEntry* firstKept(const QList<InteractiveRebaseEntry>& entries) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [](const auto& entry) { return entry.action != Action::drop; });
    return found == entries.end() ? nullptr : &*found;
}

bool startsWithFold(const QList<InteractiveRebaseEntry>& entries) {
    // An empty or wholly dropped plan has no kept row and so does not count as starting with a
    // fold; canStart turns the empty list away itself.
    const auto* first = firstKept(entries);
    return first && (first->action == Action::squash || first->action == Action::fixup);
}

}  // namespace

std::optional<QString> validationWarning(const QList<InteractiveRebaseEntry>& entries) {
    if (!startsWithFold(entries)) return std::nullopt;
    return QStringLiteral("The first non-dropped commit cannot be Squash or Fixup \u2014 change it to Pick or Reword.");
}

bool canStart(const QList<InteractiveRebaseEntry>& entries, bool isRunningGitOperation) {
    return !entries.isEmpty() && !isRunningGitOperation && !startsWithFold(entries);
}

QString summary(const QList<InteractiveRebaseEntry>& entries) {
    const auto dropped = std::count_if(entries.begin(), entries.end(),
                                       [](const auto& entry) { return entry.action == Action::drop; });
    QString text = QStringLiteral("Plan: %1 kept").arg(entries.size() - dropped);
    if (dropped > 0) text += QStringLiteral(", %1 dropped").arg(dropped);
    return text;
}

void squashAllIntoFirst(QList<InteractiveRebaseEntry>& entries) {
    if (entries.size() < 2) return;
    QStringList subjects;
    for (const auto& entry : entries) subjects.append(entry.originalSubject);
    // The first row carries the joined subjects because a fixup discards its own message. Subjects
    // A, B and C become the lines "A", "- B" and "- C". Earlier choices are overwritten, so
    // dropped rows are folded in too.
    entries.first().action = Action::reword;
    entries.first().customMessage = subjects.join(QStringLiteral("\n- "));
    for (qsizetype index = 1; index < entries.size(); ++index) entries[index].action = Action::fixup;
}

void move(QList<InteractiveRebaseEntry>& entries, const QSet<int>& sources, int destination) {
    QList<InteractiveRebaseEntry> before;
    QList<InteractiveRebaseEntry> moved;
    QList<InteractiveRebaseEntry> after;
    for (int index = 0; index < entries.size(); ++index) {
        // With rows A, B, C, D, source 0 and destination 3, the result is B, C, A, D. A lone
        // source with a destination equal to it or one past it keeps the order.
        if (sources.contains(index))
            moved.append(entries[index]);
        else
            (index < destination ? before : after).append(entries[index]);
    }
    entries = before + moved + after;
}

}  // namespace InteractiveRebasePlanRules

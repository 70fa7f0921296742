#pragma once

#include "Core/Models/OperationStateModels.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The planner's rules over its working copy of an interactive-rebase plan, as pure functions.
namespace InteractiveRebasePlanRules {

// The warning shown while the plan cannot start: its first kept commit squashes or fixes up into nothing.
std::optional<QString> validationWarning(const QList<InteractiveRebaseEntry>& entries);
bool canStart(const QList<InteractiveRebaseEntry>& entries, bool isRunningGitOperation);
// "Plan: N kept", with ", M dropped" when any is dropped.
QString summary(const QList<InteractiveRebaseEntry>& entries);

// Rewords the first commit with every subject (later ones as "- " lines) and folds the rest into it.
void squashAllIntoFirst(QList<InteractiveRebaseEntry>& entries);
// Moves the rows at `sources` (positions before the move) to stand before `destination`, keeping their
// order; actions and messages travel with their rows.
void move(QList<InteractiveRebaseEntry>& entries, const QSet<int>& sources, int destination);

}  // namespace InteractiveRebasePlanRules

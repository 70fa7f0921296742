#pragma once

#include "Core/Models/RefModels.h"

#include <QUuid>

// The choice pending after one branch row was dropped on another: merge or rebase the dragged branch.
struct BranchActionPrompt {
    QUuid id = QUuid::createUuid();
    Branch sourceBranch{};  // the branch that was dragged
    Branch targetBranch{};  // the branch row it was dropped on

    bool operator==(const BranchActionPrompt&) const = default;
};

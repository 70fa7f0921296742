/*
 * Checks the rebase plan rules on small lists of entries in memory, with no repository or window.
 * A plan is built from a list of actions alone, its commits lettered A, B, C in order, and is then
 * judged or changed in place. The tests read the outcome from the actions, the messages and the
 * order of the letters.
 */
#include "UI/ConflictResolution/InteractiveRebasePlanRules.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace InteractiveRebasePlanRules;
using Action = InteractiveRebaseAction;

namespace {

QList<InteractiveRebaseEntry> planOf(const QList<Action>& actions) {
    QList<InteractiveRebaseEntry> entries;
    for (qsizetype index = 0; index < actions.size(); ++index) {
        // The position picks the letter: index 0 gives "A", index 2 gives "C". Repeated 40 times
        // it has the length of a full SHA-1 hash and stays distinct for each row.
        const QString subject = QString(QChar(char16_t(u'A' + index)));
        entries.append({.sha = subject.repeated(40), .originalSubject = subject, .action = actions[index],
                        .customMessage = subject});
    }
    return entries;
}

QStringList subjects(const QList<InteractiveRebaseEntry>& entries) {
    QStringList result;
    for (const auto& entry : entries) result.append(entry.originalSubject);
    return result;
}

}  // namespace

TEST(InteractiveRebasePlanRules, TheFirstKeptCommitCannotFoldIntoNothing) {
    // A leading squash or fixup warns even when only dropped rows precede it. Dropping all rows is
    // a valid plan, while an empty plan cannot start although it brings no warning. Squashed rows
    // count as kept.
    struct Case { QList<Action> actions; bool warns; bool busy; bool starts; QString summary; };
    const QList<Case> cases{
        {{}, false, false, false, "Plan: 0 kept"},
        {{Action::pick, Action::squash}, false, false, true, "Plan: 2 kept"},
        {{Action::drop, Action::squash}, true, false, false, "Plan: 1 kept, 1 dropped"},
        {{Action::fixup, Action::pick}, true, false, false, "Plan: 2 kept"},
        {{Action::drop, Action::drop}, false, false, true, "Plan: 0 kept, 2 dropped"},
        {{Action::pick}, false, true, false, "Plan: 1 kept"},
    };
    for (const Case& c : cases) {
        const auto plan = planOf(c.actions);
        EXPECT_EQ(validationWarning(plan).has_value(), c.warns) << c.summary.toStdString();
        EXPECT_EQ(canStart(plan, c.busy), c.starts) << c.summary.toStdString();
        EXPECT_EQ(summary(plan), c.summary);
    }
}

// The dropped B is folded in as well: it turns into a fixup and its subject joins the message. A
// lone commit has nothing to absorb and stays a pick.
TEST(InteractiveRebasePlanRules, SquashAllIntoFirstRewordsWithEverySubject) {
    auto plan = planOf({Action::pick, Action::drop, Action::pick});
    squashAllIntoFirst(plan);
    EXPECT_EQ(plan[0].action, Action::reword);
    EXPECT_EQ(plan[0].customMessage, "A\n- B\n- C");
    EXPECT_EQ(plan[1].action, Action::fixup);
    EXPECT_EQ(plan[2].action, Action::fixup);
    EXPECT_FALSE(validationWarning(plan).has_value());
    auto single = planOf({Action::pick});
    squashAllIntoFirst(single);
    EXPECT_EQ(single[0].action, Action::pick);
}

TEST(InteractiveRebasePlanRules, MovesRowsWithTheirActions) {
    // The destination is a gap counted before the move: moving row 0 to gap 3 puts A just before
    // D, giving B, C, A, D. Several sources keep their relative order.
    struct Case { QSet<int> sources; int destination; QStringList expected; };
    for (const Case& c : {Case{{0}, 3, {"B", "C", "A", "D"}}, Case{{3}, 0, {"D", "A", "B", "C"}},
                          Case{{0, 2}, 4, {"B", "D", "A", "C"}}, Case{{1}, 1, {"A", "B", "C", "D"}}}) {
        auto plan = planOf({Action::reword, Action::pick, Action::pick, Action::drop});
        move(plan, c.sources, c.destination);
        EXPECT_EQ(subjects(plan), c.expected);
        const auto first = std::find_if(plan.begin(), plan.end(), [](const auto& entry) { return entry.originalSubject == "A"; });
        EXPECT_EQ(first->action, Action::reword) << "actions travel with their rows";
    }
}

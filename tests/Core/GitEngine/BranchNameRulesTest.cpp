#include <gtest/gtest.h>

#include "Core/GitEngine/BranchNameRules.h"
#include "support/TempRepo.h"

TEST(BranchNameRules, RefusesExactlyTheNamesGitRefuses) {
    TempRepo repo;
    repo.commitAllowEmpty("root");
    for (const QString name : {"feature/login", "docs", "x.y", "lock.x", "a@b", "@/x", "x@", "refs/heads/x",
                               "\u00E9t\u00E9/caf\u00E9", "a..b", "..", "ends.lock", "a.lock/b", "x/.lock",
                               "has space", "tab\there", "ctl\x01", "del\x7f", "a~1", "a^", "a:b", "a?", "a*",
                               "a[1", "back\\slash", "/lead", "trail/", "dou//ble", ".hidden", "x/.hidden", "a/.",
                               "dot.", "@", "@{-1}", "a@{b", "HEAD", "-f", ""}) {
        const TempRepo::GitRun check = repo.runGit({"check-ref-format", "--branch", name});
        const bool gitRefuses = check.exitCode != 0 || QString::fromUtf8(check.standardOutput).trimmed() != name;
        EXPECT_EQ(BranchNameRules::formatProblem(name).has_value(), gitRefuses) << "[" << name.toStdString() << "]";
    }
}

TEST(BranchNameRules, SaysWhichPartOfANameGitRefuses) {
    struct Case {
        const char* name;
        const char* problem;
    };
    for (const Case& c : {
             Case{"a..b", "A branch name cannot contain \u201C..\u201D."},
             Case{"wip:1", "A branch name cannot contain \u201C:\u201D."},
             Case{"a\\b", "A branch name cannot contain \u201C\\\u201D."},
             Case{"tab\there", "A branch name cannot contain control characters."},
             Case{"docs.lock", "No part of a branch name can end with \u201C.lock\u201D."},
             Case{"x/.y", "No part of a branch name can begin with \u201C.\u201D."},
             Case{"trail/", "A branch name cannot end with \u201C/\u201D."},
             Case{"--force", "The branch name \u201C--force\u201D begins with \u201C-\u201D, which git would read as an option."},
         }) {
        EXPECT_EQ(BranchNameRules::formatProblem(QString::fromUtf8(c.name)), QString::fromUtf8(c.problem)) << c.name;
    }
}

TEST(BranchNameRules, ANameCannotBeABranchAndTheFolderOfAnother) {
    const QStringList existing{"feature", "fix/crash", "main"};
    struct Case {
        const char* name;
        const char* clash;  // empty: none
    };
    for (const Case& c : {
             Case{"feature/login", "A branch named \u201Cfeature\u201D exists, so no branch can start with \u201Cfeature/\u201D."},
             Case{"feature/", "A branch named \u201Cfeature\u201D exists, so no branch can start with \u201Cfeature/\u201D."},
             Case{"fix/crash/more", "A branch named \u201Cfix/crash\u201D exists, so no branch can start with \u201Cfix/crash/\u201D."},
             Case{"fix", "A branch \u201Cfix/crash\u201D exists, so no branch can be named \u201Cfix\u201D."},
             Case{"main", "A branch named \u201Cmain\u201D already exists."},
             Case{"feature-2", ""},
             Case{"fix/other", ""},
             Case{"fixes", ""},
             Case{"Main", ""},
         }) {
        const auto clash = BranchNameRules::clashWithExisting(QString::fromUtf8(c.name), existing);
        EXPECT_EQ(clash.value_or(QString()), QString::fromUtf8(c.clash)) << c.name;
    }
}

TEST(BranchNameRules, TrimsTheTypedNameAndMakesItsBlanksHyphens) {
    EXPECT_EQ(BranchNameRules::normalized("  my new  branch \n"), "my-new--branch");
    EXPECT_EQ(BranchNameRules::normalized(" \t "), "");
}

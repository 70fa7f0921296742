/*
 * Checks searchCommits from two sides: the exact arguments handed to git, and the commits that
 * come back from real histories. For the first, a recording script stands in front of the real git
 * and notes its latest command line. For the second, histories are written with fast-import, so
 * many commits with fixed authors and times cost one git process. The results are then checked for
 * their limit, order, errors and graph layout.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitLogArguments.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A git that writes the arguments of its latest run, NUL-separated, to a file and then runs the real git.
class ArgumentRecordingGit {
public:
    // The script empties the log, appends each argument followed by a NUL, and then replaces
    // itself with the real git, so output and exit code reach the caller unchanged. Emptying first
    // is what limits the log to the latest run.
    ArgumentRecordingGit() {
        const QString script = QStringLiteral("#!/bin/sh\n: > '%1'\nfor argument in \"$@\"; do printf '%s\\0' \"$argument\" >> '%1'; done\n"
                                              "exec '%2' \"$@\"\n")
                                   .arg(logPath(), GitCLIExecutor::resolveGitPath());
        QFile file(executablePath());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        // The file needs the execute bit to be started as a program, and it is closed before that
        // so the whole script is on disk.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString executablePath() const { return m_folder.filePath(QStringLiteral("git")); }
    // None when git has not run.
    std::optional<QStringList> lastArguments() const {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        // NUL cannot occur inside an argument, so arguments with spaces or line breaks stay whole.
        // A run without arguments gives an empty list, which differs from the missing value for no
        // run at all.
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
        arguments.removeLast();  // after the last NUL
        return arguments;
    }

private:
    QString logPath() const { return m_folder.filePath(QStringLiteral("arguments")); }
    // Holds both the script and its log and deletes them when it is destroyed, so this object has
    // to outlive the actor that runs the script.
    QTemporaryDir m_folder;
};

// `count` commits on main, "c1" the oldest, each adding one line "needle <n>" to notes.txt.
void writeNeedleHistory(const TempRepo& repo, int count) {
    QByteArray stream;
    QByteArray notes;
    for (int number = 1; number <= count; ++number) {
        const QByteArray subject = "c" + QByteArray::number(number);
        // The text grows by one needle per commit. The -S search picks commits that change the
        // number of occurrences, so each of these commits matches.
        notes += "needle " + QByteArray::number(number) + "\n";
        stream += "commit refs/heads/main\n";
        // Times one second apart give the commits a fixed order in time, independent of how fast
        // the test runs.
        stream += "committer Kelvo Tester <tester@kelvo.test> " + QByteArray::number(1700000000 + number) + " +0000\n";
        stream += "data " + QByteArray::number(subject.size()) + "\n" + subject + "\n";
        // Each commit carries the whole file, not a difference, and the byte count in front has to
        // match exactly. No parent is named: fast-import continues from the last commit it wrote
        // on the same branch.
        stream += "M 644 inline notes.txt\ndata " + QByteArray::number(notes.size()) + "\n" + notes + "\n";
    }
    repo.git({"fast-import", "--quiet"}, stream);
    // fast-import writes objects and refs only; the reset brings the index and the working files
    // in line with the new main.
    repo.git({"reset", "--hard", "main"});
}

// One commit on main per author, "c1" the oldest, in the order given.
void writeHistoryBy(const TempRepo& repo, const QList<QByteArray>& authors) {
    QByteArray stream;
    for (qsizetype index = 0; index < authors.size(); ++index) {
        const QByteArray subject = "c" + QByteArray::number(index + 1);
        const QByteArray signature = authors[index] + " <" + authors[index].toLower() + "@kelvo.test> " +
                                     QByteArray::number(1700000000 + index) + " +0000\n";
        stream += "commit refs/heads/main\n";
        stream += "author " + signature + "committer " + signature;
        stream += "data " + QByteArray::number(subject.size()) + "\n" + subject + "\n";
        // The size is one more than the subject because the file ends in a line break: "c1" is 2
        // bytes, the content "c1\n" is 3. The second line break closes the data block and is not
        // part of the file.
        stream += "M 644 inline notes.txt\ndata " + QByteArray::number(subject.size() + 1) + "\n" + subject + "\n\n";
    }
    repo.git({"fast-import", "--quiet"}, stream);
    repo.git({"reset", "--hard", "main"});
}

}  // namespace

TEST(RepositoryActorHistorySearch, EachModeSearchesEveryRefButTheStashWithTheTrimmedQueryInOneArgument) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "first");
    ArgumentRecordingGit recording;
    const RepositoryActor actor(repo.path(), GitCLIExecutor(recording.executablePath()));
    // The order matters: --exclude affects only the --all that follows it, so swapping the two
    // would let the stash back in.
    const QStringList common = QStringList{"log", "--exclude=refs/stash", "--all", "--topo-order", "-n", "200"} +
                               GitLogArguments::history();

    struct Case {
        HistorySearchMode mode;
        QString query;
        QStringList modeArguments;
    };
    // The query "--all" follows -S as an argument of its own, so git takes it as the text to find.
    // A path goes after "--" for the same reason, and its space does not split it.
    for (const Case& c : {Case{HistorySearchMode::pickaxeCode, "  foo  ", {"-S", "foo"}},
                          Case{HistorySearchMode::pickaxeRegex, "fo+", {"-G", "fo+"}},
                          Case{HistorySearchMode::author, " ada\n", {"--regexp-ignore-case", "--author=ada"}},
                          Case{HistorySearchMode::filePath, "src/a b.txt", {"--", "src/a b.txt"}},
                          Case{HistorySearchMode::pickaxeCode, "--all", {"-S", "--all"}},
                          Case{HistorySearchMode::message, "fix", {"--regexp-ignore-case", "--grep=fix"}}}) {
        actor.searchCommits(c.query, c.mode, 200);
        // Only the latest run is recorded, so this also requires the log command to be the last
        // one a search runs.
        EXPECT_EQ(recording.lastArguments(), common + c.modeArguments) << c.query.toStdString();
    }
}

TEST(RepositoryActorHistorySearch, ABlankQueryRunsNoGit) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "first");
    ArgumentRecordingGit recording;
    const RepositoryActor actor(repo.path(), GitCLIExecutor(recording.executablePath()));

    EXPECT_TRUE(actor.searchCommits(" \t\n", HistorySearchMode::pickaxeCode, 200).isEmpty());
    // The log file is created by the script itself, so its absence proves that git was not
    // started.
    EXPECT_EQ(recording.lastArguments(), std::nullopt);
}

TEST(RepositoryActorHistorySearch, FindsAtMostTheLimitNewestFirstAndLeavesStashesOut) {
    TempRepo repo;
    writeNeedleHistory(repo, 205);
    // The stashed change adds a needle as well, so the stash commit would match the search and
    // come first if refs/stash were walked.
    repo.writeFile("notes.txt", repo.readFile("notes.txt") + "needle in the stash\n");
    repo.stash("stashed needle");
    const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));

    const QList<Commit> found = actor.searchCommits("needle", HistorySearchMode::pickaxeCode, 200);

    ASSERT_EQ(found.size(), 200);
    EXPECT_EQ(found.first().subject, "c205");
    // 205 commits match and 200 are kept from the newest down: c205 to c6.
    EXPECT_EQ(found.last().subject, "c6");
    EXPECT_FALSE(subjects(found).join(u'|').contains("stash")) << "the stash's commits are no history";
    EXPECT_EQ(found.first().graph.lane, 0) << "laid out as a graph of their own";
}

TEST(RepositoryActorHistorySearch, ARegularExpressionGitRefusesIsAnErrorWithGitsMessage) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "first");
    const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));

    try {
        actor.searchCommits("(unclosed", HistorySearchMode::pickaxeRegex, 200);
        FAIL() << "an invalid regular expression was taken as finding nothing";
    } catch (const GitCLIError& error) {
        // The error has to come from git's own exit code, since the pattern is passed on and
        // judged by git.
        EXPECT_EQ(error.kind(), GitCLIError::Kind::nonZeroExit);
        EXPECT_TRUE(error.errorDescription().contains("regex")) << error.errorDescription().toStdString();
    }
    EXPECT_TRUE(actor.searchCommits("nothing-like-this", HistorySearchMode::pickaxeCode, 200).isEmpty())
        << "a search that finds nothing is no error";
}

// A search picks commits out of the history: its graph joins only results of which one is the other's
// parent, and a parent left out holds no lane open down the rows below (which widened the graph column
// row after row and pushed the subjects aside).
TEST(RepositoryActorHistorySearch, ResultsAreJoinedOnlyToParentsAmongThem) {
    TempRepo repo;
    // Ada wrote c1, c3, c5, c6 and c8. Only c5 and c6 are neighbours, so among the results just
    // one pair is parent and child.
    writeHistoryBy(repo, {"Ada", "Ben", "Ada", "Ben", "Ada", "Ada", "Ben", "Ada"});
    const RepositoryActor actor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));

    const QList<Commit> found = actor.searchCommits("ada", HistorySearchMode::author, 200);

    ASSERT_EQ(subjects(found), QStringList({"c8", "c6", "c5", "c3", "c1"}));
    for (const Commit& commit : found) {
        EXPECT_EQ(commit.graph.maxLane, 0) << commit.subject.toStdString() << ": one lane for all";
        // c1 is the root and has no parent. The others keep theirs even where that commit is no
        // result, as with c8 and c7; only the drawing leaves it out.
        EXPECT_EQ(commit.parentSHAs.size(), commit.subject == "c1" ? 0 : 1) << "the commit's parents are kept";
    }
    // Rows count from the newest result, so row 1 is c6; edges at the bottom of a row lead to the
    // row below.
    const auto joinedBelow = [&](int row) { return !found[row].graph.edges().bottom.isEmpty(); };
    EXPECT_FALSE(joinedBelow(0)) << "c8's parent c7 is not among the results";
    EXPECT_TRUE(joinedBelow(1)) << "c6 is joined to its parent c5";
    // The parents of c5 and c3 are c4 and c2, both by Ben and so not found.
    EXPECT_FALSE(joinedBelow(2));
    EXPECT_FALSE(joinedBelow(3));
}

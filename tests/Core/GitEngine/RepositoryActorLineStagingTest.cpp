#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using Key = RepositoryActor::LineSelectionKey;
FileChange modifiedFile(const QString& path) { return FileChange{.path = path, .status = FileStatus::modified}; }

// The keys of the displayed lines of `path` (as the diff viewer shows them) that `choose` picks.
QList<Key> shownKeys(const RepositoryActor& actor, const FileChange& file, int contextLines,
                     const std::function<bool(const DiffLine&)>& choose) {
    QList<Key> keys;
    for (const DiffHunk& hunk : actor.loadWorkingCopyDiff(file, false, contextLines))
        for (const DiffLine& line : hunk.lines)
            if (choose(line)) keys.append(Key(line));
    return keys;
}

auto addition(const QString& content, std::optional<int> newLine = std::nullopt) {
    return [=](const DiffLine& line) {
        return line.kind == DiffLine::Kind::addition && line.content == content && (!newLine || line.newLineNumber == newLine);
    };
}

auto deletion(const QString& content) {
    return [=](const DiffLine& line) { return line.kind == DiffLine::Kind::deletion && line.content == content; };
}

}  // namespace

TEST(RepositoryActorLineStaging, StagesTheChosenOneOfTwoIdenticalLines) {
    // The second "}" is chosen; the first one comes earlier in the diff and has the same text.
    for (const int contextLines : {3, 0}) {
        SCOPED_TRACE(contextLines);
        TempRepo repo;
        repo.commitFile("f.c", "one\ntwo\nthree\nfour\nfive\nsix\nseven\n", "base");
        repo.writeFile("f.c", "one\n}\ntwo\nthree\nfour\nfive\nsix\n}\nseven\n");
        const RepositoryActor actor = actorFor(repo);
        const QList<Key> keys = shownKeys(actor, modifiedFile("f.c"), contextLines, addition("}", 8));
        ASSERT_EQ(keys.size(), 1);

        actor.stageSpecificLines("f.c", false, keys, contextLines);

        EXPECT_EQ(repo.showIndexFile("f.c"), "one\ntwo\nthree\nfour\nfive\nsix\n}\nseven");
        EXPECT_EQ(repo.readFile("f.c"), "one\n}\ntwo\nthree\nfour\nfive\nsix\n}\nseven\n");
    }
}

TEST(RepositoryActorLineStaging, KeysWithoutTheirExactLineFallBackToTextOnLinesNoOtherKeyTook) {
    TempRepo repo;
    repo.commitFile("f.txt", "a\nb\nc\n", "base");
    repo.writeFile("f.txt", "a\nx\nb\nx\nc\n");
    const RepositoryActor actor = actorFor(repo);
    // One key names the second "x" exactly; the other has a number that no longer fits and falls back
    // to its text, taking the first "x", which the exact key left free.
    Key exact;
    exact.kind = DiffLine::Kind::addition;
    exact.newLineNumber = 4;
    exact.content = "x";
    Key moved = exact;
    moved.newLineNumber = 40;
    actor.stageSpecificLines("f.txt", false, {moved, exact}, 3);
    EXPECT_EQ(repo.showIndexFile("f.txt"), "a\nx\nb\nx\nc");

    // Keys that match nothing (the file changed since they were shown) apply nothing, and say so.
    Key missing = exact;
    missing.content = "not there";
    repo.writeFile("f.txt", "a\nx\nb\nx\nc\nd\n");
    for (const auto& apply : std::initializer_list<std::function<void()>>{
             [&] { actor.stageSpecificLines("f.txt", false, {missing}, 3); },
             [&] { actor.unstageSpecificLines("f.txt", {missing}, 3); },
             [&] { actor.discardSpecificLines("f.txt", {missing}, 3); }}) {
        try {
            apply();
            ADD_FAILURE() << "reported done";
        } catch (const GitCLIError& error) {
            EXPECT_EQ(error.errorDescription(), "Nothing done: the chosen lines are no longer among the changes of "
                                                "f.txt, which changed since it was shown.");
        }
        EXPECT_EQ(repo.showIndexFile("f.txt"), "a\nx\nb\nx\nc");
        EXPECT_EQ(repo.readFile("f.txt"), "a\nx\nb\nx\nc\nd\n");
    }
}

TEST(RepositoryActorLineStaging, StagesOnlyTheChosenLinesInEveryKindOfFile) {
    struct Case {
        const char* name;
        QByteArray committed;
        QByteArray working;
        std::function<bool(const DiffLine&)> choose;
        QString expectedIndex;  // as `git show :f` prints it, without a final line feed
    };
    const Case cases[] = {
        {"a line added at the end, without a final newline", "a\nb\n", "a\nb\nc", addition("c"), "a\nb\nc"},
        {"a line after a last line without a final newline", "x\ny", "x\ny\nz\nw", addition("z"), "x\ny\nz"},
        {"a deleted line", "a\nb\nc\nd\n", "a\nc\n", deletion("b"), "a\nc\nd"},
        {"CR LF lines", "a\r\nb\r\n", "a\r\nX\r\nb\r\nY\r\n", addition("X"), "a\r\nX\r\nb\r"},
        {"only context chosen: nothing", "a\nb\n", "a\nb\nc\n",
         [](const DiffLine& line) { return line.kind == DiffLine::Kind::context; }, "a\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRepo repo;
        repo.commitFile("f", c.committed, "base");
        repo.writeFile("f", c.working);
        const RepositoryActor actor = actorFor(repo);
        actor.stageSpecificLines("f", false, shownKeys(actor, modifiedFile("f"), 3, c.choose), 3);
        EXPECT_EQ(repo.showIndexFile("f"), c.expectedIndex);
        EXPECT_EQ(repo.readFile("f"), c.working);
    }
}

TEST(RepositoryActorLineStaging, StagesLinesSpreadOverSeveralHunksWithoutContext) {
    TempRepo repo;
    QByteArray base;
    for (int number = 1; number <= 20; ++number) base += 'L' + QByteArray::number(number) + '\n';
    repo.commitFile("f", base, "base");
    QByteArray working = base;
    working.replace("L5\n", "L5\nA\nA2\n").replace("L12\n", "").replace("L18\n", "L18\nB\n");
    working.prepend("top\n");
    repo.writeFile("f", working);
    const RepositoryActor actor = actorFor(repo);
    const FileChange file = modifiedFile("f");
    const QList<Key> keys = shownKeys(
        actor, file, 0, [](const DiffLine& line) { return line.kind != DiffLine::Kind::context && line.content != "top"; });
    ASSERT_EQ(keys.size(), 4);  // A, A2, L12, B: each applied patch would shift the next one's lines

    actor.stageSpecificLines("f", false, keys, 0);

    QByteArray expected = base;
    expected.replace("L5\n", "L5\nA\nA2\n").replace("L12\n", "").replace("L18\n", "L18\nB\n");
    EXPECT_EQ(repo.showIndexFile("f").toUtf8() + '\n', expected);
}

TEST(RepositoryActorLineStaging, StagesChosenLinesOfAnUntrackedFile) {
    TempRepo repo;
    repo.commitFile("other", "o\n", "base");
    repo.writeFile("new.txt", "l1\nl2\nl3\n");
    const RepositoryActor actor = actorFor(repo);
    const FileChange file{.path = "new.txt", .status = FileStatus::untracked};
    const QList<Key> keys = shownKeys(actor, file, 3, addition("l2"));
    ASSERT_EQ(keys.size(), 1);

    actor.stageSpecificLines("new.txt", true, keys, 3);

    EXPECT_EQ(repo.showIndexFile("new.txt"), "l2");
    EXPECT_EQ(repo.readFile("new.txt"), "l1\nl2\nl3\n");
    EXPECT_EQ(repo.statusPorcelain(), "AM new.txt");
}

TEST(RepositoryActorLineStaging, UnstagesChosenLinesFoundByTextWhenTheirNumbersMoved) {
    TempRepo repo;
    repo.commitFile("f", "a\nb\nc\n", "base");
    repo.writeFile("f", "a\nS1\nb\nS2\nc\n");
    repo.stage({"f"});
    // Unstaged lines above move the shown numbers away from those of the HEAD-to-index diff.
    repo.writeFile("f", "u1\nu2\na\nS1\nb\nS2\nc\n");
    const RepositoryActor actor = actorFor(repo);
    const QList<Key> keys = shownKeys(actor, modifiedFile("f"), 3, addition("S2"));
    ASSERT_EQ(keys.size(), 1);
    ASSERT_EQ(keys[0].newLineNumber, 6);

    actor.unstageSpecificLines("f", keys, 3);

    EXPECT_EQ(repo.showIndexFile("f"), "a\nS1\nb\nc");
    EXPECT_EQ(repo.readFile("f"), "u1\nu2\na\nS1\nb\nS2\nc\n");
}

TEST(RepositoryActorLineStaging, DiscardsChosenLinesFromTheWorkingTreeOnly) {
    TempRepo repo;
    repo.commitFile("f", "a\nb\nc\n", "base");
    repo.writeFile("f", "a\nstaged\nb\nc\n");
    repo.stage({"f"});
    repo.writeFile("f", "a\nstaged\nkeep\nb\nc\ndrop\n");
    const RepositoryActor actor = actorFor(repo);

    actor.discardSpecificLines("f", shownKeys(actor, modifiedFile("f"), 3, addition("drop")), 3);

    EXPECT_EQ(repo.readFile("f"), "a\nstaged\nkeep\nb\nc\n");
    EXPECT_EQ(repo.showIndexFile("f"), "a\nstaged\nb\nc");
}

TEST(RepositoryActorLineStaging, DiscardsAChosenDeletionAndTheLastLineWithoutNewline) {
    TempRepo repo;
    repo.commitFile("f", "a\nb\nc\n", "base");
    repo.writeFile("f", "a\nc\nd");
    const RepositoryActor actor = actorFor(repo);
    actor.discardSpecificLines(
        "f",
        shownKeys(actor, modifiedFile("f"), 3,
                  [](const DiffLine& line) { return line.content == "b" || line.content == "d"; }),
        3);
    EXPECT_EQ(repo.readFile("f"), "a\nb\nc\n");
}

TEST(RepositoryActorLineStaging, DiscardsOnlyTheChosenLinesInEveryKindOfFile) {
    struct Case {
        const char* name;
        QString path;
        QByteArray committed;
        QByteArray working;
        std::function<bool(const DiffLine&)> choose;
        QByteArray expected;  // the file afterwards
        int contextLines = 3;
    };
    const QByteArray sevenLines = "one\ntwo\nthree\nfour\nfive\nsix\nseven\n";
    const QByteArray twoBraces = "one\n}\ntwo\nthree\nfour\nfive\nsix\n}\nseven\n";
    const QByteArray firstBrace = "one\n}\ntwo\nthree\nfour\nfive\nsix\nseven\n";
    const Case cases[] = {
        {"CR LF lines", "f", "a\r\nb\r\nc\r\n", "a\r\nX\r\nb\r\nc\r\nY\r\n", addition("X"), "a\r\nb\r\nc\r\nY\r\n"},
        {"a CR LF line deleted", "f", "a\r\nb\r\nc\r\n", "a\r\nc\r\nY\r\n", deletion("b"), "a\r\nb\r\nc\r\nY\r\n"},
        {"a line added after a last line without newline", "f", "a\nb", "a\nb\nc", addition("c"), "a\nb\n"},
        {"the second of two identical added lines", "f", sevenLines, twoBraces, addition("}", 8), firstBrace},
        {"the second of two identical added lines, no context", "f", sevenLines, twoBraces, addition("}", 8),
         firstBrace, 0},
        {"one of identical deleted lines", "f", "a\na\na\nb\n", "a\na\nb\nc\n", deletion("a"), "a\na\na\nb\nc\n"},
        {"a name with a leading dash, a blank and accents", "-d\u00E9j\u00E0 vu/\u00FCber n\u00E4me.txt", "a\nb\n",
         "a\nX\nb\nY\n", addition("Y"), "a\nX\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRepo repo;
        repo.commitFile(c.path, c.committed, "base");
        repo.writeFile(c.path, c.working);
        const RepositoryActor actor = actorFor(repo);
        const QList<Key> keys = shownKeys(actor, modifiedFile(c.path), c.contextLines, c.choose);
        ASSERT_EQ(keys.size(), 1);

        actor.discardSpecificLines(c.path, keys, c.contextLines);

        EXPECT_EQ(repo.readFile(c.path), c.expected);
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "") << "the index is left alone";
    }
}

TEST(RepositoryActorLineStaging, DiscardsTheUnstagedOneOfTwoIdenticalLinesAndKeepsTheStagedOne) {
    for (const bool stagedFirst : {true, false}) {
        SCOPED_TRACE(stagedFirst ? "the staged line comes first" : "the unstaged line comes first");
        TempRepo repo;
        repo.commitFile("f", "a\nb\n", "base");
        const QByteArray staged = stagedFirst ? "a\nX\nb\n" : "a\nb\nX\n";
        repo.writeFile("f", staged);
        repo.stage({"f"});
        repo.writeFile("f", "a\nX\nb\nX\n");
        const RepositoryActor actor = actorFor(repo);
        const QList<Key> keys = shownKeys(actor, modifiedFile("f"), 3, [](const DiffLine& line) {
            return line.kind == DiffLine::Kind::addition && line.content == "X" && !line.isStaged;
        });
        ASSERT_EQ(keys.size(), 1);

        actor.discardSpecificLines("f", keys, 3);

        EXPECT_EQ(repo.readFile("f"), staged);
        EXPECT_EQ(repo.showIndexFile("f") + '\n', QString::fromUtf8(staged));
    }
}

TEST(RepositoryActorLineStaging, DiscardingLinesKeepsAModeChangeAndAStagedRename) {
    TempRepo repo;
    repo.commitFile("run.sh", "#!/bin/sh\necho a\n", "base");
    repo.commitFile("old.txt", "a\nb\n", "more");
    repo.writeFile("run.sh", "#!/bin/sh\necho a\necho b\n");
    QFile::setPermissions(repo.filePath("run.sh"), QFile::permissions(repo.filePath("run.sh")) | QFile::ExeOwner);
    repo.git({"mv", "old.txt", "new.txt"});
    repo.writeFile("new.txt", "a\nX\nb\n");
    const RepositoryActor actor = actorFor(repo);

    actor.discardSpecificLines("run.sh", shownKeys(actor, modifiedFile("run.sh"), 3, addition("echo b")), 3);
    actor.discardSpecificLines("new.txt", shownKeys(actor, modifiedFile("new.txt"), 3, addition("X")), 3);

    EXPECT_EQ(repo.readFile("run.sh"), "#!/bin/sh\necho a\n");
    EXPECT_TRUE(QFileInfo(repo.filePath("run.sh")).isExecutable());
    EXPECT_EQ(repo.readFile("new.txt"), "a\nb\n");
    EXPECT_EQ(repo.statusPorcelain(), "R  old.txt -> new.txt\n M run.sh") << "the mode change stays, unstaged";
}

TEST(RepositoryActorLineStaging, FailuresBeforeTheDiffApplyNothing) {
    TempRepo repo;
    repo.commitFile("f", "a\nb\n", "base");
    repo.writeFile("f", "a\nX\nb\n");
    const RepositoryActor actor = actorFor(repo);
    const QList<Key> keys = shownKeys(actor, modifiedFile("f"), 3, addition("X"));
    // Intent-to-add fails for a path outside the repository; a git that cannot start fails the diff.
    EXPECT_THROW(actor.stageSpecificLines("../outside", true, keys, 3), GitCLIError);
    EXPECT_THROW(actorWithoutGit(repo).stageSpecificLines("f", false, keys, 3), GitCLIError);
    EXPECT_EQ(repo.showIndexFile("f"), "a\nb");
}

// Lines of an untracked file that changed since they were shown: the request is refused, and the index is as
// it was, with no entry for the file, not even one marked to be added.
TEST(RepositoryActorLineStaging, ARefusedStageOfAnUntrackedFilesLinesLeavesTheIndexAsItWas) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "base");
    repo.writeFile("new.txt", "one\ntwo\n");
    const RepositoryActor actor = actorFor(repo);
    Key gone;
    gone.kind = DiffLine::Kind::addition;
    gone.newLineNumber = 1;
    gone.content = "shown before";
    const QString indexBefore = repo.git({"ls-files", "--stage"});
    const QString stagedBefore = repo.git({"diff", "--cached", "--name-status"});

    EXPECT_THROW(actor.stageSpecificLines("new.txt", /*isUntracked*/ true, {gone}, 3), GitCLIError);

    EXPECT_EQ(repo.git({"ls-files", "--stage"}), indexBefore);
    EXPECT_EQ(repo.git({"diff", "--cached", "--name-status"}), stagedBefore);
    EXPECT_EQ(repo.statusPorcelain(), "?? new.txt");
    EXPECT_EQ(repo.readFile("new.txt"), "one\ntwo\n");
}

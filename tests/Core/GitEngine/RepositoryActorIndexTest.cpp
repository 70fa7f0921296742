/*
 * Checks RepositoryActor's work on the index and the working tree: staging, discarding, applying
 * patches, committing, resolving conflicts and adding ignore rules. Each test builds its own
 * TempRepo, prepares a state with plain git or file writes, calls the actor, and reads the index
 * and files back separately, since many operations must change one and leave the other alone. Two
 * rules run through the tests: a path means exactly the item of that name, and nothing outside the
 * repository is changed. Refusals and failures come as GitCLIError or FileSystemError, and the
 * files are then checked to be as before.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/FileSystemError.h"
#include "WorkingCopyActorTesting.h"
#include "support/ConflictingBranches.h"
#include "support/TempRepo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RepositoryActorIndex, StagesAndUnstagesExactlyTheNamedPath) {
    TempRepo repo;
    repo.commitFile("base", "b\n", "base");
    // Names that git would read as an option or as a pattern ("*.txt" would also name "b.txt").
    for (const QString name : {"-dash", "*.txt", "[ab].c", ":colon"}) {
        SCOPED_TRACE(name.toStdString());
        QFile file(repo.path() + u'/' + name);  // TempRepo::writeFile reads ":colon" as a resource path
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // These files are the bait: as patterns, "*.txt" would also match b.txt, "[ab].c" would
        // match a.c, and ":colon" would be read as "colon".
        repo.writeFile("b.txt", "y\n");
        repo.writeFile("a.c", "z\n");
        repo.writeFile("colon", "c\n");
        const RepositoryActor actor = actorFor(repo);
        actor.stageFile(name);
        // With -z git prints names unquoted and ends each with a NUL, so an exact comparison shows
        // that this one path was staged and nothing else. Unstaging it leaves the index clean for
        // the next name.
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only", "-z"}), name + QChar(u'\0'));
        actor.unstageFile(name);
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "");
    }
}

TEST(RepositoryActorIndex, StagesAndUnstagesSeveralPathsExactlyAsNamed) {
    TempRepo repo;
    repo.commitFile("base", "b\n", "base");
    for (const char* name : {"*.txt", "b.txt", "c.txt"}) repo.writeFile(name, "x\n");
    const RepositoryActor actor = actorFor(repo);

    actor.stagePaths({"*.txt", "c.txt"});
    EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "*.txt\nc.txt") << "the pattern named only itself";
    // An empty list must not reach git as a command without paths, because a plain "git reset"
    // would unstage everything.
    actor.stagePaths({});
    actor.unstagePaths({});
    EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "*.txt\nc.txt") << "no paths, no run";

    // Commits "*.txt" and c.txt but leaves b.txt untracked. After the next stageAll b.txt is
    // therefore a new file in the index, and the other two are changed ones that can go back to
    // their committed text.
    repo.commit("more");
    for (const char* name : {"*.txt", "b.txt", "c.txt"}) repo.writeFile(name, "staged\n");
    repo.stageAll();
    repo.writeFile("c.txt", "edited again\n");
    // Git reports the paths left modified by a non-zero exit on some versions; that is no failure.
    actor.unstagePaths({"c.txt", "*.txt"});
    EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "b.txt");
    EXPECT_EQ(repo.readFile("c.txt"), QByteArray("edited again\n")) << "the working tree is kept";
}

TEST(RepositoryActorIndex, IntentToAddEntersAnEmptyEntry) {
    TempRepo repo;
    repo.commitFile("base", "b\n", "base");
    repo.writeFile("new.txt", "content\n");
    actorFor(repo).intentToAdd("new.txt");
    // The "A" stands in the second column: the path is known to the index, but its content is not
    // staged.
    EXPECT_EQ(repo.statusPorcelain(), " A new.txt");
}

TEST(RepositoryActorIndex, UnstagesWithAndWithoutCommits) {
    // Before the first commit there is no HEAD to take the old entries from, so unstaging cannot
    // simply reset to it. Both situations must end the same way.
    for (const bool withCommit : {true, false}) {
        SCOPED_TRACE(withCommit ? "with a commit" : "without commits");
        TempRepo repo;
        if (withCommit) repo.commitFile("tracked", "t\n", "base");
        repo.writeFile("a", "a\n");
        repo.writeFile("b", "b\n");
        repo.stage({"a", "b"});
        const RepositoryActor actor = actorFor(repo);

        actor.unstageFile("a");
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "b");
        actor.unstageAll();
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "");
        // Taking a new file out of the index must not delete it from disk.
        EXPECT_TRUE(repo.fileExists("a") && repo.fileExists("b"));

        actor.stageAll();
        EXPECT_EQ(repo.git({"diff", "--cached", "--name-only"}), "a\nb");
    }
}

TEST(RepositoryActorIndex, DiscardsATrackedFileFromTheIndexVersion) {
    TempRepo repo;
    repo.commitFile("f", "committed\n", "base");
    repo.writeFile("f", "staged\n");
    repo.stage({"f"});
    repo.writeFile("f", "working\n");
    // The file has three versions by now: committed, staged and working. Discarding drops only the
    // working one and returns to the staged text, not to the commit.
    actorFor(repo).discardFile("f", false);
    EXPECT_EQ(repo.readFile("f"), "staged\n");
}

TEST(RepositoryActorIndex, DiscardsAnUntrackedItemInsideTheRepositoryOnly) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QFile outsideFile(outside.filePath("keep.txt"));
    ASSERT_TRUE(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.close();

    TempRepo repo;
    repo.commitFile("base", "b\n", "base");
    repo.writeFile("new.txt", "n\n");
    repo.writeFile("folder/deep/file.txt", "d\n");
    // A link inside the repository that leads to the outside folder, so a path can look local and
    // still end elsewhere.
    ASSERT_TRUE(QFile::link(outside.path(), repo.filePath("linked")));
    const RepositoryActor actor = actorFor(repo);

    actor.discardFile("new.txt", true);
    actor.discardFile("folder", true);
    EXPECT_FALSE(repo.fileExists("new.txt"));
    EXPECT_FALSE(repo.fileExists("folder"));

    // Two paths leave through ".." or the link, "." and the empty path name the repository itself,
    // one is absolute, and "folder/../.." resolves to the repository's parent. All of them must be
    // refused before anything is removed.
    for (const QString path : {"../keep.txt", "linked/keep.txt", ".", "", "/etc/hostname", "folder/../.."}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(actor.discardFile(path, true), GitCLIError);
    }
    EXPECT_TRUE(QFile::exists(outside.filePath("keep.txt")));
    EXPECT_TRUE(repo.fileExists("base"));

    // A link is removed as a link; what it points to stays.
    actor.discardFile("linked", true);
    EXPECT_FALSE(QFileInfo(repo.filePath("linked")).isSymLink());
    EXPECT_TRUE(QFile::exists(outside.filePath("keep.txt")));

    // An item that does not exist fails with another error type than a forbidden path, also when
    // its parent folder is missing.
    for (const char* path : {"gone.txt", "no-folder/gone.txt"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(actor.discardFile(path, true), FileSystemError);
    }
}

TEST(RepositoryActorIndex, AppliesAPatchToTheIndexOrTheWorkingTree) {
    TempRepo repo;
    repo.commitFile("f", "a\nb\n", "base");
    // Inserts "X" between "a" and "b". The hunk header says so in numbers: two old lines become
    // three new ones.
    const QByteArray patch = "diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1,2 +1,3 @@\n a\n+X\n b\n";
    const RepositoryActor actor = actorFor(repo);

    // The first flag chooses the index over the working tree, and the second applies the patch in
    // reverse. Each call is followed by checks of its target, and mostly also of the other side,
    // which must not change.
    actor.applyHunkPatch(patch, true, false);
    EXPECT_EQ(repo.showIndexFile("f"), "a\nX\nb");
    EXPECT_EQ(repo.readFile("f"), "a\nb\n");
    actor.applyHunkPatch(patch, true, true);
    EXPECT_EQ(repo.showIndexFile("f"), "a\nb");

    actor.applyHunkPatch(patch, false, false);
    EXPECT_EQ(repo.readFile("f"), "a\nX\nb\n");
    EXPECT_EQ(repo.showIndexFile("f"), "a\nb");

    EXPECT_THROW(actor.applyHunkPatch(patch, false, false), GitCLIError);  // already applied: rejected
    // The lines are now a, X, b, so "a" is no longer followed directly by "b" as the patch
    // expects. The rejected patch leaves the file untouched.
    EXPECT_EQ(repo.readFile("f"), "a\nX\nb\n");
}

TEST(RepositoryActorIndex, CommitsTheTrimmedMessageAndAmends) {
    TempRepo repo;
    repo.commitFile("base", "b\n", "base");
    const RepositoryActor actor = actorFor(repo);
    struct Case {
        QString subject;
        QString body;
        QString message;
    };
    // Subject and body are trimmed and joined by a blank line, as in "Subject", an empty line,
    // "word". A body of only white space adds nothing, and a leading dash stays part of the
    // message instead of becoming an option.
    for (const Case& c :
         {Case{"  Fix the parser \n", " \n  \n", "Fix the parser"}, Case{"Subject", "\n word \n", "Subject\n\nword"},
          Case{"-starts with a dash", "", "-starts with a dash"}}) {
        // Writing the subject into the file gives each round a different content, so there is
        // always something to commit.
        repo.writeFile("f", c.subject.toUtf8());
        repo.stage({"f"});
        actor.commit(c.subject, c.body, false);
        EXPECT_EQ(repo.git({"log", "-1", "--format=%B"}).trimmed(), c.message);
    }
    // An amend replaces the last commit: the SHA must change while the number of commits stays the
    // same.
    const QString before = repo.head();
    const int count = repo.git({"rev-list", "--count", "HEAD"}).toInt();
    actor.commit("Amended", "", true);
    EXPECT_NE(repo.head(), before);
    EXPECT_EQ(repo.git({"rev-list", "--count", "HEAD"}).toInt(), count);
    EXPECT_EQ(repo.logSubjects().value(0), "Amended");

    // The index equals HEAD at this point, and the failure of an empty commit must reach the
    // caller.
    EXPECT_THROW(actor.commit("Nothing staged", "", false), GitCLIError);
}

TEST(RepositoryActorIndex, ResolvesAMergeConflictWithEitherSide) {
    for (const bool useOurs : {true, false}) {
        SCOPED_TRACE(useOurs ? "ours" : "theirs");
        TempRepo repo;
        repo.commitFile("f", "base\n", "base");
        repo.createBranch("other");
        repo.commitFile("f", "ours\n", "ours");
        repo.checkout("other");
        repo.commitFile("f", "theirs\n", "theirs");
        repo.checkout("main");
        // The merge has to stop for the test to mean anything, and "UU" confirms that both sides
        // changed the file.
        ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
        ASSERT_EQ(repo.statusPorcelain(), "UU f");

        actorFor(repo).resolveConflict("f", useOurs);

        const QByteArray expected = useOurs ? "ours\n" : "theirs\n";
        EXPECT_EQ(repo.readFile("f"), expected);
        // The line feed is added back because showIndexFile returns the text without its last one.
        EXPECT_EQ(repo.showIndexFile("f").toUtf8() + '\n', expected);
        EXPECT_EQ(repo.git({"ls-files", "--unmerged"}), "");
    }
}

TEST(RepositoryActorIndex, TakingTheSideThatDeletedTheFileRemovesIt) {
    TempRepo repo;
    makeModifyDeleteConflict(repo, "f");
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);

    actorFor(repo).resolveConflict("f", true);  // "ours" deleted the file
    // The chosen side has no version of the file that could be written out, so taking it means
    // removing the path from the working tree and clearing its conflict entries from the index.
    EXPECT_FALSE(repo.fileExists("f"));
    EXPECT_EQ(repo.git({"ls-files", "--unmerged"}), "");
}

TEST(RepositoryActorIndex, AFileResolvedMeanwhileIsLeftAsItWasResolved) {
    TempRepo repo;
    makeConflictingBranches(repo, {"f"});
    ASSERT_NE(repo.runGit({"merge", "other"}).exitCode, 0);
    // Resolved in a terminal while the window still showed the conflict: git could remove a file whose
    // index matches HEAD.
    repo.git({"checkout", "--ours", "--", "f"});
    repo.git({"add", "--", "f"});

    // Once the path is added there are no conflict entries left, so either choice is refused, and
    // both the file and the index keep the resolved text.
    for (const bool useOurs : {true, false}) {
        EXPECT_THROW(actorFor(repo).resolveConflict("f", useOurs), GitCLIError);
        EXPECT_EQ(repo.readFile("f"), "ours\n");
        EXPECT_EQ(repo.showIndexFile("f"), "ours");
    }
}

TEST(RepositoryActorIndex, AppendsAnIgnorePatternOnce) {
    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // absent: no file
        QString pattern;
        bool written;
        QByteArray after;
    };
    // Lines and pattern are compared after trimming and with case counting, and only a line feed
    // ends a line. So "a\rbuild/" is one line and no duplicate of "build/". If the last line lacks
    // its line feed, one is added first; otherwise "node_modules" and "build/" would run together
    // into a single rule.
    const Case cases[] = {
        {"a missing file is created", std::nullopt, "build/", true, "build/\n"},
        {"only spaces", "x\n", "   ", false, "x\n"},
        {"a last line without line feed", "node_modules", "  build/ \n", true, "node_modules\nbuild/\n"},
        {"an indented duplicate", "a\n \tbuild/\t\nb\n", "build/", false, "a\n \tbuild/\t\nb\n"},
        {"a duplicate in CR LF lines", "a\r\nbuild/\r\n", "build/", false, "a\r\nbuild/\r\n"},
        {"a lone CR ends no line", "a\rbuild/\n", "build/", true, "a\rbuild/\nbuild/\n"},
        {"a form feed ends no line", "a\fbuild/\n", "build/", true, "a\fbuild/\nbuild/\n"},
        {"case counts", "Build/\n", "build/", true, "Build/\nbuild/\n"},
        {"bytes that are not UTF-8 are kept", "\xff\xfe\n", "build/", true, "\xff\xfe\nbuild/\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRepo repo;
        if (c.before) repo.writeFile(".gitignore", *c.before);
        EXPECT_EQ(actorFor(repo).appendIgnorePattern(c.pattern, IgnoreFileTarget::gitignore), c.written);
        if (c.before || c.written) {
            EXPECT_EQ(repo.readFile(".gitignore"), c.after);
        }
    }

    TempRepo repo;
    // The target alone selects the file: the same call creates .dockerignore and leaves .gitignore
    // absent.
    EXPECT_TRUE(actorFor(repo).appendIgnorePattern("*.log", IgnoreFileTarget::dockerignore));
    EXPECT_EQ(repo.readFile(".dockerignore"), "*.log\n");
    EXPECT_FALSE(repo.fileExists(".gitignore"));
}

TEST(RepositoryActorIndex, RefusesIgnoreWritesThatWouldGoElsewhere) {
    TempRepo repo;
    const RepositoryActor actor = actorFor(repo);

    // A line break would add a second rule.
    EXPECT_THROW(actor.appendIgnorePattern("build/\n!secret", IgnoreFileTarget::gitignore), GitCLIError);
    // The refusal comes before any write, so not even an empty file is left behind.
    EXPECT_FALSE(repo.fileExists(".gitignore"));

    // A linked ignore file is neither written through nor replaced.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString target = outside.filePath("shared-ignore");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shared\n");
    file.close();
    ASSERT_TRUE(QFile::link(target, repo.filePath(".gitignore")));
    EXPECT_THROW(actor.appendIgnorePattern("build/", IgnoreFileTarget::gitignore), FileSystemError);
    // Writing a new file and renaming it over the old one would have turned the link into a
    // regular file, so the link is checked as well as its target's text.
    EXPECT_TRUE(QFileInfo(repo.filePath(".gitignore")).isSymLink());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "shared\n");

    // An ignore file that cannot be read is not replaced.
    ASSERT_TRUE(QDir(repo.path()).mkdir(".dockerignore"));
    // A folder stands in for an ignore file that cannot be read. Treating it as missing and
    // creating a new one would be wrong, so the call must fail and the folder must stay.
    EXPECT_THROW(actor.appendIgnorePattern("build/", IgnoreFileTarget::dockerignore), FileSystemError);
    EXPECT_TRUE(QFileInfo(repo.filePath(".dockerignore")).isDir());
}

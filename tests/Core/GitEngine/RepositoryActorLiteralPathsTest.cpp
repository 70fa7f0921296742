#include <gtest/gtest.h>

#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QFile>

#include <functional>

namespace {

// Every file name that git would read as a pattern, magic or option, beside the plain names it would match.
struct OddName {
    const char* name;
    const char* lookalike;  // a file the name would also reach if git read it as a pathspec
};

constexpr OddName oddNames[] = {
    {"*.txt", "a.txt"},
    {"[ab].c", "a.c"},
    {":(top)x", "x"},
    {"-n", "n"},
    {"with blank", "with"},
};

class RepositoryActorLiteralPathsTest : public testing::Test {
protected:
    RepositoryActorLiteralPathsTest() {
        for (const OddName& odd : oddNames) {
            write(odd.name, "base\n");
            write(odd.lookalike, "base\n");
        }
        repo.stageAll();
        repo.commit("base");
    }

    // Straight to the file: Qt's path helpers take ":(top)x" for a resource path.
    void write(const QString& name, const QByteArray& content) const {
        QFile file(repo.path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QByteArray read(const QString& name) const {
        QFile file(repo.path() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each gets its own new text, so a diff shows whose change it is.
    void editBoth(const OddName& odd) const {
        write(odd.name, "edited\n");
        write(odd.lookalike, "lookalike edited\n");
    }

    TempRepo repo;
    RepositoryActor actor{repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath())};
};

TEST_F(RepositoryActorLiteralPathsTest, OperationsOnAPathReachThatFileOnly) {
    struct Operation {
        const char* label;
        std::function<void(const RepositoryActor&, const QString&)> run;
        QByteArray oddAfter;  // the odd file's content afterwards; the lookalike always keeps its edit
    };
    const Operation operations[] = {
        {"stash", [](const RepositoryActor& a, const QString& p) { a.stashSpecificPaths({p}, "one"); }, "base\n"},
        {"discard", [](const RepositoryActor& a, const QString& p) { a.discardFile(p, false); }, "base\n"},
        {"stage", [](const RepositoryActor& a, const QString& p) { a.stageFile(p); }, "edited\n"},
    };
    for (const Operation& operation : operations) {
        for (const OddName& odd : oddNames) {
            const QString context = QString("%1 of \"%2\"").arg(operation.label, odd.name);
            editBoth(odd);
            operation.run(actor, odd.name);
            EXPECT_EQ(read(odd.name), operation.oddAfter) << context.toStdString();
            EXPECT_EQ(read(odd.lookalike), "lookalike edited\n") << context.toStdString();
            // Only the odd file is staged: the lookalike's edit is unstaged whatever the operation did.
            const QString staged = repo.git({"diff", "--cached", "--name-only"});
            EXPECT_EQ(staged, operation.oddAfter == "edited\n" ? QString(odd.name) : QString())
                << context.toStdString();
            repo.git({"reset", "--quiet", "--hard"});
            repo.git({"stash", "clear"});
        }
    }
}

TEST_F(RepositoryActorLiteralPathsTest, ReadsTheHistoryAndBlameOfThatFileOnly) {
    for (const OddName& odd : oddNames) {
        editBoth(odd);
        repo.stage({odd.lookalike});
        repo.commit(QString("lookalike of ") + odd.name);
        const QString context = QString("\"%1\"").arg(odd.name);

        const QList<Commit> history = actor.loadFileHistory(odd.name, 10);
        ASSERT_EQ(history.size(), 1) << context.toStdString();
        EXPECT_EQ(history[0].subject, "base") << context.toStdString();

        const QList<BlameLine> blame = actor.loadBlame(odd.name, "HEAD");
        ASSERT_EQ(blame.size(), 1) << context.toStdString();
        EXPECT_EQ(blame[0].summary, "base") << context.toStdString();
    }
}

TEST_F(RepositoryActorLiteralPathsTest, ReadsTheDiffsOfThatFileOnly) {
    for (const OddName& odd : oddNames) {
        editBoth(odd);
        const QString context = QString("\"%1\"").arg(odd.name);
        // The odd file's own change only: "-base", "+edited".
        const auto expectOwnChange = [&](const QList<DiffHunk>& hunks, const char* which) {
            ASSERT_EQ(hunks.size(), 1) << which << ' ' << context.toStdString();
            ASSERT_EQ(hunks[0].lines.size(), 2) << which << ' ' << context.toStdString();
            EXPECT_EQ(hunks[0].lines[1].content, "edited") << which << ' ' << context.toStdString();
        };
        expectOwnChange(actor.loadWorkingCopyDiff(FileChange{.path = odd.name, .status = FileStatus::modified}, false, 3),
                        "working copy");
        repo.stageAll();
        const QString sha = repo.commit(QString("both ") + odd.name);
        expectOwnChange(actor.loadCommitFileDiff(sha, odd.name, 3), "commit");
    }
}

}  // namespace

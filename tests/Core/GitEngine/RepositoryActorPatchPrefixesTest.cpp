#include <gtest/gtest.h>

#include "Core/GitEngine/CommitPatchReads.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <functional>

namespace {

// A history with a merge (the side branch brought "side.txt", main had gone on with "main.txt") and a
// working copy with a staged new file and an unstaged change.
struct PatchFixture {
    explicit PatchFixture(const QString& setting) {
        repo.git({"config", setting, "true"});
        repo.commitFile("a.txt", "one\n", "Base");
        repo.createBranch("side");
        repo.checkout("side");
        repo.commitFile("side.txt", "side\n", "Side");
        repo.checkout("main");
        mainCommit = repo.commitFile("main.txt", "main\n", "Main");
        repo.git({"merge", "--no-ff", "-m", "Merge side", "side"});
        merge = repo.head();
        repo.writeFile("staged.txt", "staged\n");
        repo.stage({"staged.txt"});
        repo.writeFile("a.txt", "one\ntwo\n");
    }

    TempRepo repo;
    QString mainCommit;
    QString merge;
};

}  // namespace

// The offline explanation and review, and git apply, find a patch's files by its "a/" and "b/" headers;
// the user's diff configuration must not take them away.
TEST(RepositoryActorPatchPrefixes, EveryPatchReadByItsHeadersNamesItsFilesWithAAndB) {
    struct Read {
        const char* name;
        std::function<QString(const RepositoryActor&, const PatchFixture&)> read;
        QString file;
    };
    const QList<Read> reads{
        {"commit patch",
         [](const RepositoryActor& a, const PatchFixture& f) {
             return QString::fromUtf8(a.exportCommitPatch(f.mainCommit));
         },
         "main.txt"},
        {"commit explained",
         [](const RepositoryActor& a, const PatchFixture& f) {
             return CommitPatchReads::changeToExplain(a, f.mainCommit);
         },
         "main.txt"},
        {"merge explained",
         [](const RepositoryActor& a, const PatchFixture& f) { return CommitPatchReads::changeToExplain(a, f.merge); },
         "side.txt"},
        {"staged patch",
         [](const RepositoryActor& a, const PatchFixture&) { return QString::fromUtf8(a.createPatchFromWorkingCopy(true)); },
         "staged.txt"},
        {"unstaged patch",
         [](const RepositoryActor& a, const PatchFixture&) {
             return QString::fromUtf8(a.createPatchFromWorkingCopy(false));
         },
         "a.txt"},
        {"review diff", [](const RepositoryActor& a, const PatchFixture&) { return a.loadWorkingCopyDiffForReview(); },
         "staged.txt"},
    };
    for (const QString setting : {"diff.noprefix", "diff.mnemonicPrefix"}) {
        const PatchFixture fixture(setting);
        const RepositoryActor actor(fixture.repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
        for (const Read& read : reads) {
            SCOPED_TRACE(setting.toStdString() + ": " + read.name);
            const QString patch = read.read(actor, fixture);
            EXPECT_TRUE(patch.contains(QStringLiteral("diff --git a/%1 b/%1\n").arg(read.file))) << patch.toStdString();
            EXPECT_TRUE(patch.contains(QStringLiteral("\n+++ b/%1\n").arg(read.file))) << patch.toStdString();
        }
    }
}

/*
 * Exercises patches leaving and entering a repository: commits exported or explained, working copy
 * changes carried to a clone, patch files checked and applied plainly or as a mailbox, and
 * archives written to disk. Each test builds real repositories and hands the results to git or tar
 * through files in a temporary folder. Refusals are caught by failureOf, whose result is tested
 * for having failed and, in places, for git's wording.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/CommitPatchReads.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"
#include "GitEngineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The QFile is destroyed on return, which flushes and closes it, so the bytes are on disk before
// the caller passes the path to git.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

}  // namespace

TEST(RepositoryActorPatches, ACommitPatchRefusesMergesAndEmptyCommits) {
    TempRepo repo;
    const QString base = repo.commitFile("a.txt", "a\n", "Base");
    repo.createBranch("side");
    repo.checkout("side");
    repo.commitFile("b.txt", "b\n", "Side");
    repo.checkout("main");
    repo.commitFile("c.txt", "c\n", "Main");
    repo.git({"merge", "--no-ff", "-m", "Merge side", "side"});
    const RepositoryActor actor = actorFor(repo);

    // HEAD is still the merge here; the empty commit made below moves it.
    const auto merge = failureOf([&] { actor.exportCommitPatch(repo.head()); });
    ASSERT_TRUE(merge);
    EXPECT_TRUE(merge->contains("merge commit")) << merge->toStdString();
    const QString empty = repo.commitAllowEmpty("Nothing");
    EXPECT_TRUE(failureOf([&] { actor.exportCommitPatch(empty); })) << "empty output is an error";
    EXPECT_TRUE(actor.exportCommitPatch(base).contains("+a"));
}

TEST(CommitPatchReads, AMergeIsExplainedAsTheChangeItBroughtToItsFirstParent) {
    TempRepo repo;
    repo.commitFile("a.txt", "a\n", "Base");
    repo.createBranch("side");
    repo.checkout("side");
    repo.commitFile("b.txt", "b\n", "Side");
    repo.checkout("main");
    const QString mainOnly = repo.commitFile("c.txt", "c\n", "Main");
    repo.git({"merge", "--no-ff", "-m", "Merge side", "side"});
    const RepositoryActor actor = actorFor(repo);

    const QString merge = CommitPatchReads::changeToExplain(actor, repo.head());
    EXPECT_TRUE(merge.contains("+++ b/b.txt\n")) << merge.toStdString();
    EXPECT_TRUE(merge.contains("+b\n"));
    EXPECT_FALSE(merge.contains("c.txt")) << "the first parent already had it";
    EXPECT_EQ(CommitPatchReads::changeToExplain(actor, mainOnly), QString::fromUtf8(actor.exportCommitPatch(mainOnly)));
    EXPECT_EQ(CommitPatchReads::changeToExplain(actor, repo.commitAllowEmpty("Nothing")), "")
        << "a commit that changes nothing is read as an empty change";
    // Forty zeros have the form of a full SHA-1 but name no object, so the failure comes from the
    // lookup and must not be taken for an empty change.
    EXPECT_TRUE(failureOf([&] { CommitPatchReads::changeToExplain(actor, QString(40, u'0')); }))
        << "a commit git does not know is git's error";
    // Text that looks like an option has to fail as well, not select every ref.
    EXPECT_TRUE(failureOf([&] { CommitPatchReads::changeToExplain(actor, "--all"); }));
}

TEST(RepositoryActorPatches, AWorkingCopyPatchWithABinaryChangeAppliesInAClone) {
    TempRepo repo;
    // The explicit length is needed because the first byte is NUL, which would end a plain C
    // string at once.
    repo.commitFile("image.bin", QByteArray("\x00\x01\x02\xff", 4), "Binary");
    repo.commitFile("text.txt", "one\n", "Text");
    // Without the "a/" and "b/" prefixes, git apply, which strips one leading path component by
    // default, could not match the names.
    repo.git({"config", "diff.noprefix", "true"});
    repo.writeFile("image.bin", QByteArray("\x00\x09\x08\xfe\x00", 5));
    repo.writeFile("text.txt", "one\ntwo\n");
    const QByteArray patch = actorFor(repo).createPatchFromWorkingCopy(false);
    EXPECT_TRUE(patch.contains("GIT binary patch"));

    // git clone into "." requires an empty directory. The clone receives the two commits but not
    // the uncommitted edits, so it stands at the state the patch starts from.
    TempRepo clone(TempRepo::Kind::empty);
    clone.git({"clone", repo.path(), "."});
    QTemporaryDir folder;
    const QString path = writeFile(folder, "work.patch", patch);
    const RepositoryActor cloneActor = actorFor(clone);
    EXPECT_TRUE(cloneActor.checkPatch(path).contains("image.bin"));
    cloneActor.applyPatch(path, false);
    EXPECT_EQ(clone.readFile("image.bin"), QByteArray("\x00\x09\x08\xfe\x00", 5));
    EXPECT_EQ(clone.readFile("text.txt"), "one\ntwo\n");
    EXPECT_EQ(clone.logSubjects().size(), 2) << "a plain apply commits nothing";
}

// A repository whose last commit, "Add two", is also saved as a mailbox patch.
class RepositoryActorPatchFiles : public ::testing::Test {
protected:
    void SetUp() override {
        repo.commitFile("a.txt", "one\n", "Start");
        const QString change = repo.commitFile("a.txt", "one\ntwo\n", "Add two");
        mailbox = writeFile(folder, "change.patch", actor.exportCommitPatch(change));
    }

    TempRepo repo;
    // Initialised from repo, so it must stay declared after it.
    const RepositoryActor actor = actorFor(repo);
    QTemporaryDir folder;
    QString mailbox;
};

TEST_F(RepositoryActorPatchFiles, CheckAndApplyReportGitsRefusalAndAmMakesCommits) {
    // git apply needs the last patch line to end with a newline, hence the one appended.
    const QString plain = writeFile(folder, "plain.diff", repo.git({"diff", "HEAD~1", "HEAD"}).toUtf8() + "\n");

    // Already applied: git refuses, in its words.
    const auto refused = failureOf([&] { actor.checkPatch(plain); });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains("a.txt")) << refused->toStdString();

    // Takes "Add two" off the branch, so a.txt is back to "one" and both the plain diff and the
    // mailbox fit.
    repo.git({"reset", "--hard", "HEAD~1"});
    EXPECT_TRUE(actor.checkPatch(plain).contains("a.txt"));
    EXPECT_TRUE(failureOf([&] { actor.applyPatch(plain, true); })) << "a plain diff is no mailbox";
    // A leftover directory would count as an operation in progress and block the mailbox apply
    // that follows.
    EXPECT_FALSE(QDir(repo.filePath(".git/rebase-apply")).exists()) << "git left no mailbox apply behind";

    actor.applyPatch(mailbox, true);
    EXPECT_EQ(repo.logSubjects().first(), "Add two");
    EXPECT_EQ(repo.statusPorcelain(), "");
}

TEST_F(RepositoryActorPatchFiles, AFailedMailboxApplyStaysInProgressForTheBanner) {
    repo.git({"reset", "--hard", "HEAD~1"});
    // The patch expects the context line "one"; with "other" in its place, the hunk cannot apply.
    repo.commitFile("a.txt", "other\n", "Conflicting");

    EXPECT_TRUE(failureOf([&] { actor.applyPatch(mailbox, true); }));
    // git am and the apply-based rebase share the rebase-apply directory, so a stopped am is
    // reported as rebasing; the "applying" file inside it is what marks an am.
    EXPECT_EQ(actor.detectOperationState(), RepositoryOperationState::rebasing);
    EXPECT_TRUE(QFile::exists(repo.filePath(".git/rebase-apply/applying"))) << "git am is stopped, not aborted";
}

TEST(RepositoryActorPatches, AnArchiveIsWholeOrLeavesTheTargetAsItWas) {
    TempRepo repo;
    repo.commitFile("src/main.c", "int main;\n", "Start");
    const RepositoryActor actor = actorFor(repo);
    QTemporaryDir folder;
    const QString target = writeFile(folder, "out.tar.gz", "precious bytes");

    // The ref does not resolve, so the export fails while the target already holds bytes that must
    // survive.
    EXPECT_TRUE(failureOf([&] { actor.exportArchive("no-such-ref", "tar.gz", target); }));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "precious bytes");
    // Hidden files are listed too, so a dot-named temporary would raise the count above the one
    // target.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no partial file left";

    actor.exportArchive("HEAD", "tar.gz", target);
    TempRepo unpack(TempRepo::Kind::empty);
    // Entries in the archive sit under a top folder named after the repository's directory.
    const QString prefix = QDir(repo.path()).dirName();
    EXPECT_EQ(QProcess::execute("tar", {"-xzf", target, "-C", unpack.path()}), 0);
    EXPECT_TRUE(unpack.fileExists(prefix + "/src/main.c"));
    // Temporary files are commonly created readable by their owner alone; the finished archive
    // must not keep such permissions.
    EXPECT_EQ(QFile(target).permissions() & QFile::ReadOther, QFile::ReadOther) << "an ordinary file, not private";
}

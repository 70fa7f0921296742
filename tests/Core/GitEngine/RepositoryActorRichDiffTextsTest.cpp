/*
 * Checks the before and after texts that RepositoryActor loads for a file from the working copy, a
 * commit, a stash or a comparison of two refs, and the diffs it loads for commits and stashes. The
 * tests build their history in a TempRepo, then query an actor made for it. A side that is absent,
 * cannot be resolved or may not be read is expected as an empty text, not as an exception. A side
 * beyond Texts::maxBytes also sets the third value of the result.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"
#include "support/HostilePreviewInputs.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

namespace {

using Texts = RepositoryActor::BeforeAndAfterText;

// In UTF-8 the byte 0xE9 opens a three-byte sequence, but a newline follows it here, so these five
// bytes do not decode.
const QByteArray notUTF8("caf\xe9\n", 5);

}  // namespace

TEST(RepositoryActorRichDiffTexts, ReadsTheWorkingCopyAgainstHEAD) {
    TempRepo repo;
    repo.commitFile("my notes.md", "# Old\n", "add");
    repo.writeFile("my notes.md", "# New\n");
    repo.writeFile("untracked.md", "fresh\n");
    repo.writeFile("latin1.md", notUTF8);
    const RepositoryActor actor = actorFor(repo);
    EXPECT_EQ(actor.loadBeforeAndAfterText("my notes.md"), (Texts{"# Old\n", "# New\n"}));
    EXPECT_EQ(actor.loadBeforeAndAfterText("untracked.md"), (Texts{"", "fresh\n"}));
    // The sides are empty for different reasons: HEAD has no such file, and the bytes on disk are
    // not valid UTF-8.
    EXPECT_EQ(actor.loadBeforeAndAfterText("latin1.md"), (Texts{"", ""}));
    repo.removeFile("my notes.md");
    EXPECT_EQ(actor.loadBeforeAndAfterText("my notes.md"), (Texts{"# Old\n", ""}));
}

TEST(RepositoryActorRichDiffTexts, NeverFollowsASymbolicLinkOutOfTheRepository) {
    TempRepo repo;
    TempRepo outside;
    outside.writeFile("secret.md", "outside\n");
    repo.commitAllowEmpty("root");
    // Following the link would give "outside\n" as the after text.
    ASSERT_TRUE(QFile::link(outside.filePath("secret.md"), repo.filePath("link.md")));
    EXPECT_EQ(actorFor(repo).loadBeforeAndAfterText("link.md"), (Texts{"", ""}));
}

TEST(RepositoryActorRichDiffTexts, ReadsACommitAgainstItsFirstParent) {
    TempRepo repo;
    const QString root = repo.commitFile("doc.md", "one\n", "root");
    const QString second = repo.commitFile("doc.md", "two\n", "second");
    repo.git({"rm", "-q", "doc.md"});
    const QString removal = repo.commit("remove");
    const RepositoryActor actor = actorFor(repo);
    // The root commit has no parent to read from, so its before side is empty.
    EXPECT_EQ(actor.loadCommitBeforeAndAfterText(root, "doc.md"), (Texts{"", "one\n"}));
    EXPECT_EQ(actor.loadCommitBeforeAndAfterText(second, "doc.md"), (Texts{"one\n", "two\n"}));
    EXPECT_EQ(actor.loadCommitBeforeAndAfterText(removal, "doc.md"), (Texts{"two\n", ""}));
    // Git could take a value with leading dashes as an option, so it must yield an empty result.
    EXPECT_EQ(actor.loadCommitBeforeAndAfterText("--output=x", "doc.md"), (Texts{}));
}

TEST(RepositoryActorRichDiffTexts, ReadsAStashAndItsUntrackedPart) {
    TempRepo repo;
    repo.commitFile("data.csv", "a,b\n", "root");
    repo.writeFile("data.csv", "a,b\n1,2\n");
    repo.writeFile("new.csv", "x\n");
    // With -u, git keeps untracked files in a third parent of the stash commit, so new.csv is not
    // in the stash's own tree.
    repo.git({"stash", "push", "-u", "-m", "work"});
    const RepositoryActor actor = actorFor(repo);
    EXPECT_EQ(actor.loadStashBeforeAndAfterText(0, "data.csv"), (Texts{"a,b\n", "a,b\n1,2\n"}));
    EXPECT_EQ(actor.loadStashBeforeAndAfterText(0, "new.csv"), (Texts{"", "x\n"}));
    EXPECT_EQ(actor.loadStashBeforeAndAfterText(3, "data.csv"), (Texts{}));
}

TEST(RepositoryActorRichDiffTexts, ResolvesComparedRefsAndRefusesOptions) {
    TempRepo repo;
    repo.commitFile("c.json", "{\"a\": 1}\n", "root");
    repo.createBranch("feature");
    repo.checkout("feature");
    repo.commitFile("c.json", "{\"a\": 2}\n", "change");
    const RepositoryActor actor = actorFor(repo);
    EXPECT_EQ(actor.loadCompareBeforeAndAfterText("main", "feature", "c.json"), (Texts{"{\"a\": 1}\n", "{\"a\": 2}\n"}));
    // The sides are resolved separately: a refused or unknown ref empties its own side and leaves
    // the other readable.
    EXPECT_EQ(actor.loadCompareBeforeAndAfterText("-main", "feature", "c.json"), (Texts{"", "{\"a\": 2}\n"}));
    EXPECT_EQ(actor.loadCompareBeforeAndAfterText("main", "no-such-ref", "c.json"), (Texts{"{\"a\": 1}\n", ""}));
}

TEST(RepositoryActorRichDiffTexts, AVersionPastTheBoundIsNeverRead) {
    TempRepo repo;
    const QString small = repo.commitFile("big.md", "small\n", "root");
    // One byte more than a rich preview reads of a side.
    const QString large = repo.commitFile("big.md", HostilePreviewInputs::markdownOfSize(Texts::maxBytes + 1), "grow");
    repo.writeFile("big.md", "edited\n");
    const RepositoryActor actor = actorFor(repo);
    struct Case {
        const char* what;
        std::function<Texts()> load;
        Texts texts;
    };
    // Each load runs only when the loop reaches it. The stash case has to come after the working
    // copy case, because stashing puts the large committed version back on disk in place of the
    // edit.
    const QList<Case> cases{
        {"the working copy", [&] { return actor.loadBeforeAndAfterText("big.md"); }, Texts{"", "edited\n", true}},
        {"a commit", [&] { return actor.loadCommitBeforeAndAfterText(large, "big.md"); }, Texts{"small\n", "", true}},
        {"a comparison", [&] { return actor.loadCompareBeforeAndAfterText(large, small, "big.md"); }, Texts{"", "small\n", true}},
        {"a stash", [&] {
             repo.stash("edit");
             return actor.loadStashBeforeAndAfterText(0, "big.md");
         }, Texts{"", "edited\n", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texts texts;
        const QStringList commands = gitCommandsDuring([&] { texts = c.load(); });
        EXPECT_EQ(texts, c.texts);
        // The large version's size is asked; its bytes never are.
        const QString largeBlob = large + ":big.md";
        for (const QString& command : commands) {
            // The large blob goes by several names: the commit hash, HEAD for the working copy,
            // and the stash's first parent, since the stash is made on top of that commit.
            // cat-file -s prints an object's size without its content.
            if (command.contains(largeBlob) || command.contains("HEAD:big.md") || command.contains("stash@{0}^1:big.md")) {
                EXPECT_TRUE(command.startsWith("cat-file -s ")) << command.toStdString();
            }
        }
    }
}

TEST(RepositoryActorCommitContents, CommitAndStashDiffsFollowTheWhitespaceAndContextSettings) {
    TempRepo repo;
    QByteArray original;
    for (int i = 1; i <= 40; ++i) original += QByteArray::number(i) + "\n";
    repo.commitFile("f.txt", original, "root");
    QByteArray changed = original;
    changed.replace("\n5\n", "\n5 \n").replace("\n30\n", "\nthirty\n");
    const QString sha = repo.commitFile("f.txt", changed, "edit");
    const RepositoryActor actor = actorFor(repo);
    const auto changedLines = [](const QList<DiffHunk>& hunks) {
        int count = 0;
        for (const DiffHunk& hunk : hunks)
            for (const DiffLine& line : hunk.lines) count += line.kind != DiffLine::Kind::context;
        return count;
    };
    EXPECT_EQ(changedLines(actor.loadCommitFileDiff(sha, "f.txt", 3, false)), 4);
    EXPECT_EQ(changedLines(actor.loadCommitFileDiff(sha, "f.txt", 3, true)), 2);
    // The whole file, however far apart the changes are.
    const QList<DiffHunk> full = actor.loadCommitFileDiff(sha, "f.txt", 99, false);
    ASSERT_EQ(full.size(), 1);
    // 38 untouched lines, 2 removed and 2 added.
    EXPECT_EQ(full[0].lines.size(), 42);

    // mid(2) drops the first line, "1\n", which is put back with two trailing blanks, so
    // whitespace is all the stash changes.
    repo.writeFile("f.txt", "1  \n" + changed.mid(2));
    repo.stash("whitespace only");
    EXPECT_EQ(changedLines(actor.loadStashFileDiff(0, "f.txt", 3, false)), 2);
    EXPECT_EQ(changedLines(actor.loadStashFileDiff(0, "f.txt", 3, true)), 0);
}

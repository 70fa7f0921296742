/*
 * Checks how RepositoryActor lists, enables, saves and deletes hook scripts, using real files and
 * permission bits. Each test starts from one commit and an empty hooks folder, puts files there
 * directly, lets the actor work on them, and reads text and mode back from disk. In the fixture,
 * actor() builds a new object on every call, so no step can depend on something an earlier one
 * remembered. Forbidden operations are expected to throw FileSystemError, which refused() turns
 * into a bool.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "support/TempRepo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

class RepositoryActorHooks : public ::testing::Test {
protected:
    // A new repository may get sample hooks from git's template folder. They are removed so that
    // the listings hold only what a test writes.
    void SetUp() override {
        repo.commitFile("README", "top\n", "Start");
        QDir(hooks()).removeRecursively();
        QDir().mkpath(hooks());
    }

    RepositoryActor actor() const {
        return RepositoryActor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    }
    QString hooks() const { return repo.filePath(".git/hooks"); }

    // The mode is set after the file is written, so it is exact whatever the umask is, and also
    // when the file already existed. ASSERT_TRUE returns only from this helper; the calling test
    // goes on.
    static void write(const QString& path, const QByteArray& text, mode_t mode) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
    }
    // Uses lstat, so a link reports its own mode and not its target's. The mask 07777 drops the
    // file type bits and keeps the permission bits.
    static mode_t modeOf(const QString& path) {
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    }
    // Only FileSystemError counts as a refusal. An exception of another type passes through and
    // fails the test.
    static bool refused(const std::function<void()>& action) {
        try {
            action();
        } catch (const FileSystemError&) {
            return true;
        }
        return false;
    }

    TempRepo repo;
};

}  // namespace

TEST_F(RepositoryActorHooks, TogglesOnlyTheExecuteBits) {
    struct Case {
        mode_t before;
        bool enable;
        mode_t after;
    };
    const QString hook = hooks() + "/pre-commit";
    // Disabling clears all three execute bits and enabling sets all three: 0755 becomes 0644, and
    // 0600 becomes 0711. The read and write bits stay, so 0600 does not turn into 0755.
    for (const Case& c : {Case{0755, false, 0644}, Case{0644, true, 0755}, Case{0700, false, 0600},
                          Case{0600, true, 0711}}) {
        write(hook, "#!/bin/sh\n", c.before);
        actor().setHookEnabled(hook, c.enable);
        EXPECT_EQ(modeOf(hook), c.after) << std::oct << c.before;
    }
}

TEST_F(RepositoryActorHooks, ListsHooksThenHuskyInCodePointOrder) {
    write(hooks() + "/pre-push", "push\n", 0755);
    write(hooks() + "/Z-upper", "z\n", 0644);
    write(hooks() + "/.hidden", "h\n", 0755);
    write(hooks() + "/pre-commit.sample", "sample\n", 0755);
    // The folder, the contents of ".husky/_" and the .gitignore are not hooks and must be missing
    // from the list.
    QDir().mkpath(hooks() + "/folder");
    QDir().mkpath(repo.filePath(".husky/_"));
    write(repo.filePath(".husky/pre-commit"), "npx lint\n", 0644);
    write(repo.filePath(".husky/.gitignore"), "_\n", 0644);
    write(repo.filePath(".husky/_/husky.sh"), "x\n", 0755);

    const auto listed = actor().loadGitHooks();
    QStringList names;
    for (const auto& hook : listed) names << hook.name;
    // By code point "." comes before "Z", and "Z" before "p". The Husky hook follows all of git's
    // own, although its name begins with a dot.
    EXPECT_EQ(names, (QStringList{".hidden", "Z-upper", "pre-commit.sample", "pre-push", ".husky/pre-commit"}));
    EXPECT_TRUE(listed[2].isSample);
    // The sample was written with mode 0755, so the execute bits alone do not decide this flag.
    EXPECT_FALSE(listed[2].isEnabled) << "a sample never counts as enabled";
    EXPECT_TRUE(listed[3].isEnabled);
    EXPECT_EQ(listed[3].content, "push\n");
    EXPECT_TRUE(listed[4].isHusky);
    EXPECT_FALSE(listed[4].isEnabled);
}

TEST_F(RepositoryActorHooks, AHookIsListedWithItsWholeTextOrWithNoText) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString content;  // the null text: not read as it is
    };
    // The names are in sorted order so that listed[index] lines up with cases[index], and "link"
    // sorts after them all. A byte order mark and CR LF are kept. One byte more than 1 MiB, or a
    // byte that is not valid UTF-8 (a lone \xe9), gives a null text.
    const QList<Case> cases{
        {"bom", "\xEF\xBB\xBF#!/bin/sh\r\n", QStringLiteral("\uFEFF#!/bin/sh\r\n")},
        {"empty", "", QStringLiteral("")},
        {"large", QByteArray(1024 * 1024 + 1, '#'), QString()},
        {"latin1", "# caf\xe9\n", QString()},
    };
    for (const Case& c : cases) write(hooks() + u'/' + QString::fromLatin1(c.name), c.bytes, 0755);
    // The target is readable and is listed with its text, so a null text for "link" can only come
    // from its being a link.
    QFile::link(hooks() + "/bom", hooks() + "/link");
    const auto listed = actor().loadGitHooks();
    ASSERT_EQ(listed.size(), 5);
    for (qsizetype index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(listed[index].name, cases[index].name);
        EXPECT_EQ(listed[index].content, cases[index].content) << cases[index].name;
        // QString treats a null and an empty string as equal, so the comparison above cannot tell
        // "not read" from "an empty file".
        EXPECT_EQ(listed[index].content.isNull(), cases[index].content.isNull()) << cases[index].name;
    }
    EXPECT_EQ(listed[4].name, "link");
    EXPECT_TRUE(listed[4].content.isNull()) << "a link is never read through, so never saved from";
}

TEST_F(RepositoryActorHooks, EnablingASampleCreatesTheHookFromItOnce) {
    const QString sample = hooks() + "/pre-commit.sample";
    write(sample, "sample text\n", 0644);
    actor().setHookEnabled(sample, true);
    EXPECT_EQ(repo.readFile(".git/hooks/pre-commit"), "sample text\n");
    EXPECT_EQ(modeOf(hooks() + "/pre-commit"), 0755);
    EXPECT_EQ(modeOf(sample), 0644) << "the sample stays as it was";

    // Now the hook exists with other text and without execute bits: enabling the sample again may
    // set the bits but must not copy the sample over it.
    write(hooks() + "/pre-commit", "mine\n", 0644);
    actor().setHookEnabled(sample, true);
    EXPECT_EQ(repo.readFile(".git/hooks/pre-commit"), "mine\n") << "an existing hook keeps its text";
    EXPECT_EQ(modeOf(hooks() + "/pre-commit"), 0755);
}

TEST_F(RepositoryActorHooks, SavesWhereGitLooksForHooks) {
    // A bare name is placed in the hooks folder, and a full path inside that folder is accepted as
    // well. The last argument sets the execute bits, so saving with false takes them away again.
    actor().saveHookScript("pre-push", "#!/bin/sh\n", true);
    EXPECT_EQ(modeOf(hooks() + "/pre-push"), 0755);
    actor().saveHookScript(hooks() + "/pre-push", "#!/bin/sh\nexit 0\n", false);
    EXPECT_EQ(modeOf(hooks() + "/pre-push"), 0644);
    EXPECT_EQ(repo.readFile(".git/hooks/pre-push"), "#!/bin/sh\nexit 0\n");

    // A relative core.hooksPath counts from the top of the working tree. Nothing here creates the
    // folder beforehand, so saving has to, and the earlier pre-push in .git/hooks is no longer
    // listed.
    repo.git({"config", "core.hooksPath", ".githooks"});
    EXPECT_EQ(actor().hooksDirectory(), repo.filePath(".githooks"));
    actor().saveHookScript("commit-msg", "#!/bin/sh\n", true);
    EXPECT_TRUE(repo.fileExists(".githooks/commit-msg"));
    ASSERT_EQ(actor().loadGitHooks().size(), 1);
    EXPECT_EQ(actor().loadGitHooks()[0].name, "commit-msg");
}

TEST_F(RepositoryActorHooks, ALinkedWorktreeUsesTheSharedHooks) {
    TempRepo worktreeParent(TempRepo::Kind::empty);
    const QString worktree = worktreeParent.filePath("wt");
    repo.git({"worktree", "add", "-b", "wt", worktree});
    write(hooks() + "/pre-commit", "shared\n", 0755);
    const RepositoryActor linked(worktree, GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    // Canonical paths are compared because the same folder can be spelled in different ways, for
    // instance when the temporary directory is reached through a link.
    EXPECT_EQ(QFileInfo(linked.hooksDirectory()).canonicalFilePath(), QFileInfo(hooks()).canonicalFilePath());
    ASSERT_EQ(linked.loadGitHooks().size(), 1);
    EXPECT_EQ(linked.loadGitHooks()[0].content, "shared\n");
}

TEST_F(RepositoryActorHooks, NeverWritesThroughALinkNorOutsideTheHookFolders) {
    TempRepo elsewhere(TempRepo::Kind::empty);
    const QString victim = elsewhere.filePath("victim.sh");
    write(victim, "keep\n", 0644);
    const QString link = hooks() + "/pre-commit";
    ASSERT_TRUE(QFile::link(victim, link));

    // The link is tried by full path and by bare name, then a path outside the hook folders, then
    // a name that climbs out with "..", which would reach .git/config.
    EXPECT_TRUE(refused([&] { actor().setHookEnabled(link, true); }));
    EXPECT_TRUE(refused([&] { actor().saveHookScript("pre-commit", "evil\n", true); }));
    EXPECT_TRUE(refused([&] { actor().saveHookScript(link, "evil\n", true); }));
    EXPECT_TRUE(refused([&] { actor().setHookEnabled(victim, true); }));
    EXPECT_TRUE(refused([&] { actor().deleteHook(victim); }));
    EXPECT_TRUE(refused([&] { actor().saveHookScript("../config", "evil\n", true); }));
    EXPECT_EQ(modeOf(victim), 0644);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep\n");

    actor().deleteHook(link);
    // Asks about the link itself; QFile::exists would follow it and report on the target.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(victim)) << "deleting a link removes the link only";
}

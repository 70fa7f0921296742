/*
 * Takes submodules through RepositoryActor from adding to removal, against real repositories: a
 * parent made afresh for each test and an upstream that serves as the library. The state reported
 * for a submodule compares the commit the parent records with the one checked out, and the tests
 * move one or the other to reach each state. Clones of the parent supply submodules that are not
 * initialised yet. The refusal tests also check that nothing was changed on disk.
 */
#include <gtest/gtest.h>

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitParsers+Refs.h"
#include "Core/GitEngine/RepositoryActor.h"
#include "SubmoduleTestRepos.h"
#include "GitEngineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

class RepositoryActorSubmodules : public ::testing::Test {
protected:
    void SetUp() override { repo.commitFile("README", "top\n", "Start"); }

    RepositoryActor actor() const {
        return RepositoryActor(repo.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    }
    // Git keeps a submodule's repository here under the submodule's name, which stays the same
    // when its path changes.
    QString moduleDir(const QString& name) const { return repo.filePath(".git/modules/" + name); }

    // Declared first, so it is built before the repositories and outlives them.
    FileTransportAllowed fileTransport;
    SubmoduleUpstream upstream;
    TempRepo repo;
};

}  // namespace

TEST_F(RepositoryActorSubmodules, AddsListsWithGitmodulesAndReadsEachState) {
    // All three values carry blanks at their ends, and the checks below expect them trimmed.
    actor().addSubmodule("  " + upstream.bare.path() + "  ", " libs/core ", QStringLiteral(" main "));
    repo.commit("Add core");
    auto details = actor().loadSubmoduleDetails();
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details[0].path, "libs/core");
    // The name shown is the last part of the path; git's own name for this submodule is libs/core,
    // as the configuration key further down shows.
    EXPECT_EQ(details[0].name, "core");
    EXPECT_EQ(details[0].url, upstream.bare.path());
    EXPECT_EQ(details[0].branch, "main");
    EXPECT_EQ(details[0].commitSHA.size(), 40);
    EXPECT_EQ(details[0].state, SubmoduleDetail::State::clean);

    // No file changes, but the submodule's HEAD leaves the commit the parent records, and that
    // alone makes it modified.
    repo.git({"-C", "libs/core", "commit", "--allow-empty", "-m", "Moved on"});
    EXPECT_EQ(actor().loadSubmoduleDetails()[0].state, SubmoduleDetail::State::modified);

    TempRepo clone(TempRepo::Kind::empty);
    // A plain clone brings .gitmodules and the recorded commit but does not check the submodule
    // out.
    clone.git({"clone", repo.path(), "."});
    const RepositoryActor cloneActor(clone.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    EXPECT_EQ(cloneActor.loadSubmoduleDetails()[0].state, SubmoduleDetail::State::uninitialized);
    cloneActor.updateSubmodules(true, true, false);
    EXPECT_EQ(cloneActor.loadSubmoduleDetails()[0].state, SubmoduleDetail::State::clean);
    cloneActor.updateSubmodules(true, true, true);
    EXPECT_EQ(cloneActor.loadSubmoduleDetails()[0].state, SubmoduleDetail::State::clean);

    // Sync copies a changed .gitmodules URL into the configuration.
    clone.git({"config", "-f", ".gitmodules", "submodule.libs/core.url", upstream.bare.path() + "/"});
    cloneActor.syncSubmodules();
    EXPECT_EQ(clone.git({"config", "submodule.libs/core.url"}), upstream.bare.path() + "/");
}

// Paths git writes quoted or escaped in .gitmodules, or that begin or end with a blank, come back whole with
// their URL, checked out and not initialised alike: the paths are exactly the gitlinks git records.
TEST_F(RepositoryActorSubmodules, PathsGitQuotesComeBackWholeWithTheirURL) {
    const QStringList paths{"lib#1", "a;b", "q\"x", "back\\slash", "ta\tb", "trail ", " lead", "\u00fcn\u00ef \u4e2d"};
    for (const QString& path : paths) repo.git({"submodule", "add", "-q", "--", upstream.bare.path(), path});
    repo.commit("Add the submodules");
    // Reads the expected paths from the index. With "-z" git prints them unquoted, and mode 160000
    // marks a gitlink. The path is everything after the first tab, so "ta\tb" with its own tab
    // stays whole.
    const auto gitlinks = [](const TempRepo& repository) {
        QStringList found;
        for (const QString& entry : repository.git({"ls-files", "-z", "-s"}).split(QChar(0), Qt::SkipEmptyParts))
            if (entry.startsWith("160000 ")) found << entry.section(u'\t', 1);
        std::sort(found.begin(), found.end());
        return found;
    };
    TempRepo clone(TempRepo::Kind::empty);
    clone.git({"clone", "-q", repo.path(), "."});
    const RepositoryActor cloneActor(clone.path(), GitCLIExecutor(GitCLIExecutor::resolveGitPath()));
    for (const auto& [repository, details, state] :
         {std::tuple(&repo, actor().loadSubmoduleDetails(), SubmoduleDetail::State::clean),
          std::tuple(&clone, cloneActor.loadSubmoduleDetails(), SubmoduleDetail::State::uninitialized)}) {
        QStringList shown;
        for (const SubmoduleDetail& detail : details) {
            shown << detail.path;
            EXPECT_EQ(detail.url, upstream.bare.path()) << detail.path.toStdString();
            EXPECT_EQ(detail.state, state) << detail.path.toStdString();
        }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, gitlinks(*repository));
        QStringList listed;
        // The parser of git submodule status is a second way to the same paths and must agree with
        // the index too.
        for (const SubmoduleItem& item : GitParsers::parseSubmodules(repository->git({"submodule", "status"})))
            listed << item.path;
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, gitlinks(*repository));
    }
}

// A post-checkout hook that fails in the submodule (git-lfs's, where git-lfs is missing) makes git answer
// non-zero once it has checked the submodule out at the recorded commit: the update is done.
TEST_F(RepositoryActorSubmodules, AnUpdateThatCheckedOutBeforeItsHookFailedIsDone) {
    actor().addSubmodule(upstream.bare.path(), "sub", std::nullopt);
    repo.commit("Add sub");
    repo.git({"-C", "sub", "commit", "-q", "--allow-empty", "-m", "Library moved on"});
    repo.stage({"sub"});
    repo.commit("Move sub");
    // The parent records the newer commit, and this steps the submodule back by one, so the update
    // has something to check out.
    repo.git({"-C", "sub", "checkout", "-q", "HEAD~1"});
    repo.writeFile(".git/modules/sub/hooks/post-checkout",
                   "#!/bin/sh\necho 'git-lfs was not found on your path' >&2\nexit 2\n");
    const QString hook = moduleDir("sub") + "/hooks/post-checkout";
    // Git skips a hook that is not executable, and the update would then succeed without testing
    // anything.
    QFile::setPermissions(hook, QFile::permissions(hook) | QFileDevice::ExeOwner);
    ASSERT_EQ(actor().loadSubmoduleDetails()[0].state, SubmoduleDetail::State::modified);

    const auto failure = failureOf([&] { actor().updateSubmodules(true, false, false); });

    EXPECT_FALSE(failure) << failure->toStdString();
    EXPECT_EQ(actor().loadSubmoduleDetails()[0].state, SubmoduleDetail::State::clean);
    // Shows that the checkout took place and that the error was not merely swallowed.
    EXPECT_EQ(repo.git({"-C", "sub", "log", "-1", "--format=%s"}), "Library moved on");
}

TEST_F(RepositoryActorSubmodules, RefusesURLsAndBranchesThatWouldBeOptions) {
    for (const auto& [url, branch] : {std::pair<QString, std::optional<QString>>{"--upload-pack=touch x", {}},
                                      {upstream.bare.path(), QStringLiteral("--evil")}}) {
        const auto failure = failureOf([&] { actor().addSubmodule(url, "lib", branch); });
        ASSERT_TRUE(failure);
        // Neither the folder nor .gitmodules may exist, so the refusal has to come before anything
        // is written.
        EXPECT_FALSE(QFileInfo::exists(repo.filePath("lib")));
        EXPECT_FALSE(QFileInfo::exists(repo.filePath(".gitmodules")));
    }
}

TEST_F(RepositoryActorSubmodules, RemovesAMovedSubmoduleWithItsModuleFolder) {
    actor().addSubmodule(upstream.bare.path(), "sub", std::nullopt);
    repo.commit("Add sub");
    // After the move the path is "moved dir" while the module folder is still called "sub". A
    // removal that built the folder's name from the path would leave it behind.
    repo.git({"mv", "sub", "moved dir"});
    repo.commit("Move sub");
    ASSERT_TRUE(QFileInfo(moduleDir("sub")).isDir());

    actor().removeSubmodule("moved dir");
    EXPECT_FALSE(QFileInfo::exists(repo.filePath("moved dir")));
    EXPECT_FALSE(QFileInfo::exists(moduleDir("sub"))) << "the module folder is named after the submodule";
    EXPECT_TRUE(actor().loadSubmoduleDetails().isEmpty());
    EXPECT_TRUE(QFileInfo(repo.filePath(".git")).isDir()) << "the parent's own git directory stays";
}

TEST_F(RepositoryActorSubmodules, RefusesRemovalWhileTheSubmoduleHoldsWorkOfItsOwn) {
    actor().addSubmodule(upstream.bare.path(), "sub", std::nullopt);
    repo.commit("Add sub");
    const QString inside = repo.filePath("sub");
    const auto git = [&](const QStringList& arguments) { repo.git(QStringList{"-C", inside} + arguments); };

    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    // Each case adds one kind of work that removal would lose, then takes it away so that the next
    // case stands alone. After the stash and after the local commit the working tree is clean, so
    // looking for changed files would not be enough to notice them.
    const QList<Case> cases{
        {"uncommitted edit", [&] { repo.writeFile("sub/lib.txt", "edited\n"); },
         [&] { git({"checkout", "--", "lib.txt"}); }},
        {"stash", [&] { repo.writeFile("sub/lib.txt", "stashed\n"); git({"stash"}); },
         [&] { git({"stash", "drop"}); }},
        {"unpushed commit", [&] { git({"commit", "--allow-empty", "-m", "Local only"}); },
         [&] { git({"reset", "--hard", "HEAD~1"}); }},
    };
    for (const Case& c : cases) {
        c.make();
        const auto failure = failureOf([&] { actor().removeSubmodule("sub"); });
        ASSERT_TRUE(failure) << c.what;
        EXPECT_TRUE(failure->startsWith("Submodule sub was not removed")) << failure->toStdString();
        // A refused removal must leave both the module folder and the listed submodule in place.
        EXPECT_TRUE(QFileInfo(moduleDir("sub")).isDir()) << c.what;
        EXPECT_EQ(actor().loadSubmoduleDetails().size(), 1) << c.what;
        c.undo();
    }
    // The same call now succeeds, which ties the refusals to the work that was there. The commit
    // undone by the reset is still in the submodule's reflog and does not stop the removal.
    actor().removeSubmodule("sub");
    EXPECT_TRUE(actor().loadSubmoduleDetails().isEmpty());
}

#include "Core/GitEngine/RacilyCleanIndex.h"
#include "Core/GitEngine/RepositoryActor.h"

#include "GitEngineTestSupport.h"
#include "support/FileTimes.h"
#include "support/TempRepo.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>

namespace {

// A repository whose index git itself finds racily clean: its entries are dated no earlier than the index,
// as a clone leaves them (in the same second), so every status hashes their files again.
void makeRacilyClean(const TempRepo& repo) {
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-20);
    for (const char* name : {"a.txt", "b.txt", "src/c.txt"}) {
        repo.writeFile(name, QByteArray(name) + "\n");
        setModificationTime(repo.filePath(name), past);
    }
    repo.stageAll();
    repo.commit("first");
    setModificationTime(repo.filePath(".git/index"), past.addSecs(-10));
}

// Whether an entry is dated in the index's second or later, judged by what git lists of the entries and
// what the file system says of the index.
bool isRacilyClean(const TempRepo& repo) {
    const qint64 indexSecond = QFileInfo(repo.filePath(".git/index")).lastModified().toSecsSinceEpoch();
    bool racy = false;
    for (const QString& line : repo.git({"ls-files", "--debug"}).split(u'\n'))
        if (line.startsWith("  mtime: ")) racy = racy || line.sliced(9).section(u':', 0, 0).toLongLong() >= indexSecond;
    return racy;
}

void refresh(const TempRepo& repo) { RacilyCleanIndex::refreshOnce(systemGit(), repo.path(), repo.filePath(".git")); }

QString updatesDuring(const std::function<void()>& work) {
    return gitCommandsDuring(work).filter("update-index").join(u'\n');
}

}  // namespace

TEST(RacilyCleanIndex, ARacilyCleanIndexIsRefreshedOnceASession) {
    TempRepo repo;
    makeRacilyClean(repo);
    ASSERT_TRUE(isRacilyClean(repo)) << "the fixture is what a clone leaves";
    const QString entries = repo.git({"ls-files", "-s"});

    refresh(repo);
    EXPECT_FALSE(isRacilyClean(repo)) << "later reads trust the stat data instead of hashing again";
    EXPECT_EQ(repo.git({"ls-files", "-s"}), entries) << "only stat data changed";
    EXPECT_FALSE(repo.fileExists(".git/index.lock"));
    EXPECT_EQ(repo.statusPorcelain(), "");

    // Made racily clean again (by the user's own git, say), it is not written again: once is what a
    // session pays, as with git.
    setModificationTime(repo.filePath(".git/index"), QDateTime::currentDateTimeUtc().addSecs(-60));
    const QByteArray bytes = repo.readFile(".git/index");
    EXPECT_EQ(updatesDuring([&] { refresh(repo); }), "");
    EXPECT_EQ(repo.readFile(".git/index"), bytes);
}

TEST(RacilyCleanIndex, GivesWayToAnotherGitHoldingTheIndexAndLooksAgainNextTime) {
    TempRepo repo;
    makeRacilyClean(repo);
    const QByteArray bytes = repo.readFile(".git/index");
    repo.writeFile(".git/index.lock", "held by the user's own git");

    refresh(repo);
    EXPECT_EQ(repo.readFile(".git/index"), bytes);
    EXPECT_EQ(repo.readFile(".git/index.lock"), "held by the user's own git");

    repo.removeFile(".git/index.lock");
    refresh(repo);
    EXPECT_FALSE(isRacilyClean(repo));
}

TEST(RacilyCleanIndex, AFreshIndexIsNeverWritten) {
    TempRepo repo;
    makeRacilyClean(repo);
    setModificationTime(repo.filePath(".git/index"), QDateTime::currentDateTimeUtc().addSecs(-5));
    ASSERT_FALSE(isRacilyClean(repo));
    const QDateTime modified = QFileInfo(repo.filePath(".git/index")).lastModified();
    const QByteArray bytes = repo.readFile(".git/index");

    EXPECT_EQ(updatesDuring([&] { refresh(repo); }), "");
    EXPECT_EQ(QFileInfo(repo.filePath(".git/index")).lastModified(), modified);
    EXPECT_EQ(repo.readFile(".git/index"), bytes);
}

TEST(RacilyCleanIndex, OpeningARepositoryRefreshesItsIndexAndASummaryLeavesItAlone) {
    TempRepo opened;
    TempRepo summarised;
    makeRacilyClean(opened);
    makeRacilyClean(summarised);
    const QByteArray summarisedBytes = summarised.readFile(".git/index");

    RepositoryActor(summarised.path(), systemGit()).loadSummarySnapshot(250);
    RepositoryActor(opened.path(), systemGit()).loadFullSnapshot(250);
    EXPECT_FALSE(isRacilyClean(opened));
    EXPECT_EQ(summarised.readFile(".git/index"), summarisedBytes) << "a repository not open is only read";
}

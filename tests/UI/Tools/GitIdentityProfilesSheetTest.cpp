#include "UI/RefSheets/RefSheetTestSupport.h"

#include "ToolSheetTestSupport.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Tools/GitIdentityProfilesSheet.h"
#include "UI/Tools/IdentityProfileRowDelegate.h"
#include "UI/Tools/SSHKeysTab.h"
#include "support/PaintedTexts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace {

// An executable "fake-ssh" in `folder` that runs `script`, for the sheet's ssh test to start.
QString fakeSSH(const QTemporaryDir& folder, const QByteArray& script) {
    const QString path = folder.filePath("fake-ssh");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

class GitIdentityProfilesSheetTest : public RefSheetTest {
protected:
    void SetUp() override {
        RefSheetTest::SetUp();
        repo->commitFile("a.txt", "a\n", "Base");
        repo->git({"config", "--local", "user.email", "ADA@work.example"});
        activate(*repo, "billing");
        ASSERT_TRUE(waitFor([&] { return store->activeRepoIdentity().userEmail == "ADA@work.example"; }));
    }
};

}  // namespace

TEST_F(GitIdentityProfilesSheetTest, TheHeaderNamesTheRepositoryAndItsIdentity) {
    GitIdentityProfilesSheet sheet(*store);
    present(sheet);
    auto* line = child<QLabel>(sheet, "identityLine");
    EXPECT_EQ(line->text(), "Active repo \u201Cbilling\u201D: Kelvo Tester <ADA@work.example>");
    store->setActiveRepoIdentity(RepoGitIdentity::empty());
    EXPECT_EQ(line->text(), "Active repo \u201Cbilling\u201D: (unset) <unset>");

    store->setActiveRepositoryID(std::nullopt);
    EXPECT_FALSE(line->isVisible());
}

TEST_F(GitIdentityProfilesSheetTest, SavesATrimmedProfileAndAppliesOrDeletesItFromItsRow) {
    GitIdentityProfilesSheet sheet(*store);
    present(sheet);
    auto* save = child<DesignButton>(sheet, "saveProfileButton");
    auto* label = child<QLineEdit>(sheet, "profileLabelField");
    auto* email = child<QLineEdit>(sheet, "profileEmailField");
    EXPECT_TRUE(child<QLabel>(sheet, "noProfilesText")->isVisible());
    EXPECT_FALSE(save->isEnabled());
    retype(*label, "  Work ");
    retype(*email, " \t ");
    EXPECT_FALSE(save->isEnabled()) << "an e-mail of blanks";
    retype(*email, " ada@work.example ");
    EXPECT_TRUE(save->isEnabled()) << "the name may stay empty";
    child<QComboBox>(sheet, "profileFormatPicker")->setCurrentIndex(1);
    save->click();

    ASSERT_EQ(store->identityProfiles().size(), 1);
    const GitIdentityProfile saved = store->identityProfiles().first();
    EXPECT_EQ(saved.label, "Work");
    EXPECT_EQ(saved.userEmail, "ada@work.example");
    EXPECT_EQ(saved.userName, "");
    EXPECT_EQ(saved.gpgFormat, "openpgp");
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(child<QComboBox>(sheet, "profileFormatPicker")->currentIndex(), 1) << "the format keeps its choice";
    EXPECT_FALSE(child<QLabel>(sheet, "noProfilesText")->isVisible());
    EXPECT_FALSE(child<QWidget>(sheet, "profileList")->isHidden());

    // Its e-mail matches the repository's in another letter case: it is the current one, so no apply.
    auto* list = child<QListView>(sheet, "profileList");
    auto* delegate = qobject_cast<IdentityProfileRowDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    store->addIdentityProfile({.label = "Home", .userName = "Ada", .userEmail = "ada@home.example"});
    clickIn(*list, delegate->applyButtonRect(rowOption(*list, 0), store->identityProfiles().at(0)));
    EXPECT_FALSE(store->isApplyingIdentityProfile());
    clickIn(*list, delegate->applyButtonRect(rowOption(*list, 1), store->identityProfiles().at(1)));
    ASSERT_TRUE(waitFor([&] { return store->activeRepoIdentity().userEmail == "ada@home.example"; }));

    clickIn(*list, delegate->deleteButtonRect(rowOption(*list, 0)));
    ASSERT_EQ(store->identityProfiles().size(), 1);
    EXPECT_EQ(store->identityProfiles().first().label, "Home");
}

TEST_F(GitIdentityProfilesSheetTest, FolderDefaultsShowOnlyWithFoldersAndProfiles) {
    GitIdentityProfilesSheet sheet(*store);
    present(sheet);
    auto* section = child<QListView>(sheet, "folderDefaultList");
    store->setLogicalFolders({LogicalFolder{.name = "Clients", .symbolName = "folder.fill"}});
    EXPECT_FALSE(section->isVisible()) << "no profiles yet";
    store->addIdentityProfile({.label = "Work", .userEmail = "ada@work.example"});
    EXPECT_TRUE(section->isVisible());
    EXPECT_EQ(section->model()->rowCount(), 1);
    store->setLogicalFolders({});
    EXPECT_FALSE(section->isVisible());
}

TEST_F(GitIdentityProfilesSheetTest, TheSSHTestShowsWhatSSHSaidAndBlocksASecondTest) {
    QTemporaryDir folder;
    const QString script = fakeSSH(folder, "#!/bin/sh\nsleep 0.3\necho \"Hi ada! You've successfully authenticated, but "
                                           "GitHub does not provide shell access.\" >&2\nexit 1\n");

    GitIdentityProfilesSheet sheet(*store, nullptr, script);
    present(sheet);
    child<SegmentedControl>(sheet, "identitySectionPicker")->setCurrentIndex(1);
    auto* tab = child<SSHKeysTab>(sheet, "sshKeysTab");
    auto* output = child<QLabel>(sheet, "sshTestOutput");
    EXPECT_TRUE(child<QLabel>(sheet, "noSSHKeysText")->isVisible());
    EXPECT_FALSE(output->isVisible());

    child<DesignButton>(sheet, "testGitHubButton")->click();
    EXPECT_EQ(output->text(), "Testing ssh -T git@github.com\u2026");
    EXPECT_FALSE(child<DesignButton>(sheet, "testGitLabButton")->isEnabled());
    EXPECT_TRUE(tab->isTestingSSH());
    ASSERT_TRUE(waitFor([&] { return !tab->isTestingSSH(); }));
    EXPECT_EQ(output->text(), "\u2705 Hi ada! You've successfully authenticated, but GitHub does not provide shell access.");
    EXPECT_TRUE(child<DesignButton>(sheet, "testGitLabButton")->isEnabled());
}

// The header's repository name and what ssh prints are any length: each shows its start at once within the
// sheet, ending in "…" where the rest is left out, and the sheet keeps its size.
TEST_F(GitIdentityProfilesSheetTest, ShowsTheStartOfANameAndSSHOutputOfAnyLength) {
    const QString name = QStringLiteral("feature/") + QStringLiteral("long-").repeated(20'000);
    QTemporaryDir folder;
    const QString script =
        fakeSSH(folder, "#!/bin/sh\nprintf 'Hi feature/'\nfor i in $(seq 20000); do printf 'long-'; done\necho\nexit 1\n");
    RepositoryItem renamed = store->repositories().first();
    renamed.name = name;
    store->setRepositories({renamed});

    QElapsedTimer clock;
    clock.start();
    GitIdentityProfilesSheet sheet(*store, nullptr, script);
    present(sheet);
    sheet.grab();
    EXPECT_LT(clock.elapsed(), 1000) << "laying out all 100,000 characters takes seconds in a test build";
    const QSize size = sheet.size();
    child<SegmentedControl>(sheet, "identitySectionPicker")->setCurrentIndex(1);
    child<DesignButton>(sheet, "testGitHubButton")->click();
    auto* tab = child<SSHKeysTab>(sheet, "sshKeysTab");
    ASSERT_TRUE(waitFor([&] { return !tab->isTestingSSH(); }));
    clock.restart();
    sheet.grab();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(sheet.size(), size);

    const QRect inSheet(QPoint(), sheet.size());
    for (const auto& [label, start] : {std::pair{"identityLine", "Active repo \u201Cfeature/long-"},
                                       std::pair{"sshTestOutput", "\u2139\uFE0F Hi feature/long-"}}) {
        SCOPED_TRACE(label);
        auto* shown = child<QLabel>(sheet, label);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(inSheet.contains(QRect(shown->mapTo(&sheet, QPoint()), shown->size())));
        const QString painted = paintedTexts(*shown).join(QString());
        EXPECT_TRUE(painted.startsWith(QString::fromUtf8(start))) << painted.first(std::min<qsizetype>(painted.size(), 60)).toStdString();
        EXPECT_TRUE(painted.endsWith(QChar(0x2026)));
    }
}

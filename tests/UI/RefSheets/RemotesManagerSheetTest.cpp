#include "RefSheetTestSupport.h"

#include "UI/RefSheets/RemoteRowDelegate.h"
#include "UI/RefSheets/RemoteURLEditor.h"
#include "UI/RefSheets/RemotesManagerSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {

class RemotesManagerSheetTest : public RefSheetTest {
protected:
    void SetUp() override {
        RefSheetTest::SetUp();
        repo->commitFile("a.txt", "one\n", "First");
    }

    static void clickRowButton(QListView& list, int row, RemoteRowDelegate::Button button) {
        QStyleOptionViewItem option;
        option.widget = &list;
        option.rect = list.visualRect(list.model()->index(row, 0));
        const QRect rect = static_cast<RemoteRowDelegate*>(list.itemDelegate())->buttonRect(option, button);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The URL field of the row being edited (a row left goes away a moment later).
    static QLineEdit* editedURLField(const QWidget& sheet) {
        for (RemoteURLEditor* editor : sheet.findChildren<RemoteURLEditor*>())
            if (editor->isVisible()) return editor->field();
        ADD_FAILURE() << "no row is being edited";
        return nullptr;
    }

    QStringList remoteNames() const { return repo->git({"remote"}).split('\n', Qt::SkipEmptyParts); }
};

TEST_F(RemotesManagerSheetTest, WithoutRemotesShowsTheEmptyStateAndProposesOrigin) {
    activate(*repo);
    RemotesManagerSheet sheet(*store);
    present(sheet);
    EXPECT_TRUE(child<QWidget>(sheet, "noRemotes")->isVisible());
    EXPECT_EQ(child<QLabel>(sheet, "remotesSubtitle")->text(),
              "Add, edit fetch/push URLs, or remove Git remotes for widgets.");
    ASSERT_TRUE(waitFor([&] { return !child<QLineEdit>(sheet, "newRemoteNameField")->text().isEmpty(); }));
    EXPECT_EQ(child<QLineEdit>(sheet, "newRemoteNameField")->text(), "origin");
}

TEST_F(RemotesManagerSheetTest, ListsRemotesWithMaskedURLsAndProposesUpstream) {
    repo->addRemote("origin", "https://ada:s3cret@example.com/a.git");
    activate(*repo);
    RemotesManagerSheet sheet(*store);
    present(sheet);
    ASSERT_TRUE(waitFor([&] { return !child<QLineEdit>(sheet, "newRemoteNameField")->text().isEmpty(); }));
    EXPECT_EQ(child<QLineEdit>(sheet, "newRemoteNameField")->text(), "upstream");
    auto* list = child<QListView>(sheet, "remotesList");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 1);
    const QImage rows = list->viewport()->grab().toImage();
    EXPECT_FALSE(rows.isNull());

    clickRowButton(*list, 0, RemoteRowDelegate::Button::copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://ada:s3cret@example.com/a.git")
        << "the copy is the URL as stored";
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().title, "Copied URL for origin");
    EXPECT_EQ(toasts.last().symbol, "doc.on.clipboard");
    for (const ToastMessage& toast : toasts) EXPECT_FALSE(toast.title.contains("s3cret"));
}

TEST_F(RemotesManagerSheetTest, TypedNameIsNotReplacedByTheProposal) {
    activate(*repo);
    RemotesManagerSheet sheet(*store);
    retype(*child<QLineEdit>(sheet, "newRemoteNameField"), "mine");
    settle();
    EXPECT_EQ(child<QLineEdit>(sheet, "newRemoteNameField")->text(), "mine");
}

TEST_F(RemotesManagerSheetTest, AddRemoteWaitsForBothFieldsAndRefusesOptionLikeNames) {
    activate(*repo);
    RemotesManagerSheet sheet(*store);
    present(sheet);
    ASSERT_TRUE(waitFor([&] { return !child<QLineEdit>(sheet, "newRemoteNameField")->text().isEmpty(); }));
    auto* name = child<QLineEdit>(sheet, "newRemoteNameField");
    auto* url = child<QLineEdit>(sheet, "newRemoteURLField");
    auto* add = child<QPushButton>(sheet, "addRemoteButton");
    struct Case { const char* name; const char* url; bool enabled; bool refused; };
    for (const Case& c : {Case{"origin", "", false, false}, Case{" ", "/x.git", false, false},
                          Case{"-o", "/x.git", false, true}, Case{"origin", "--upload-pack=x", false, true},
                          Case{" origin ", " /x.git ", true, false}}) {
        retype(*name, QString::fromUtf8(c.name));
        retype(*url, QString::fromUtf8(c.url));
        EXPECT_EQ(add->isEnabled(), c.enabled) << c.name << " " << c.url;
        EXPECT_EQ(child<QLabel>(sheet, "newRemoteProblem")->isVisible(), c.refused) << c.name << " " << c.url;
    }
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(url->text().isEmpty());
    ASSERT_TRUE(waitFor([&] { return store->activeRemotes().size() == 1; }));
    EXPECT_EQ(repo->git({"remote", "get-url", "origin"}), "/x.git");
    EXPECT_TRUE(child<QListView>(sheet, "remotesList")->isVisible());
    settle();
    EXPECT_TRUE(name->text().isEmpty()) << "no second proposal";
}

TEST_F(RemotesManagerSheetTest, EditsOneRowAtATimeAndSavesTheTrimmedURL) {
    repo->addRemote("origin", "/one.git");
    repo->addRemote("upstream", "/two.git");
    activate(*repo);
    RemotesManagerSheet sheet(*store);
    present(sheet);
    ASSERT_TRUE(waitFor([&] { return store->activeRemotes().size() == 2; }));
    auto* list = child<QListView>(sheet, "remotesList");

    clickRowButton(*list, 0, RemoteRowDelegate::Button::edit);
    ASSERT_EQ(sheet.editingRemoteName().value_or(QString()), "origin");
    retype(*editedURLField(sheet), "/changed.git");
    clickRowButton(*list, 1, RemoteRowDelegate::Button::edit);
    ASSERT_EQ(sheet.editingRemoteName().value_or(QString()), "upstream");
    QLineEdit* field = editedURLField(sheet);
    EXPECT_EQ(field->text(), "/two.git");

    auto* save = field->parentWidget()->findChild<QPushButton*>("saveURLButton");
    retype(*field, "   ");
    EXPECT_FALSE(save->isEnabled());
    retype(*field, "  /three.git  ");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(sheet.editingRemoteName().has_value()) << "leaves editing at once";
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last().title, QStringLiteral("Updated URL for \u201Cupstream\u201D"));
    EXPECT_EQ(repo->git({"remote", "get-url", "upstream"}), "/three.git");
    EXPECT_EQ(repo->git({"remote", "get-url", "origin"}), "/one.git") << "the first edit was never saved";
}

TEST_F(RemotesManagerSheetTest, ARowShowsEveryPushURLThatDiffersAndAnEditKeepsThem) {
    repo->addRemote("origin", "/fetch.git");
    repo->git({"remote", "set-url", "--push", "origin", "https://ada:s3cret@example.com/push.git"});
    activate(*repo);
    RemotesManagerSheet sheet(*store);
    present(sheet);
    ASSERT_TRUE(waitFor([&] { return store->activeRemotes().size() == 1; }));
    auto* list = child<QListView>(sheet, "remotesList");
    const QStringList shownLines = RemoteRowDelegate::urlLines(store->activeRemotes().first());
    ASSERT_EQ(shownLines.size(), 2);
    EXPECT_EQ(shownLines[0], "/fetch.git");
    EXPECT_TRUE(shownLines[1].startsWith("Push: https://")) << shownLines[1].toStdString();
    EXPECT_TRUE(shownLines[1].endsWith("@example.com/push.git")) << shownLines[1].toStdString();
    EXPECT_FALSE(shownLines[1].contains("s3cret"));
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(),
              RemoteRowDelegate::rowHeight + RemoteRowDelegate::pushURLLineHeight);

    clickRowButton(*list, 0, RemoteRowDelegate::Button::edit);
    retype(*editedURLField(sheet), "/moved.git");
    QTest::mouseClick(editedURLField(sheet)->parentWidget()->findChild<QPushButton*>("saveURLButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(repo->git({"remote", "get-url", "origin"}), "/moved.git");
    EXPECT_EQ(repo->git({"remote", "get-url", "--push", "origin"}), "https://ada:s3cret@example.com/push.git")
        << "a push URL set apart stays";
    EXPECT_EQ(toasts.last().title,
              QStringLiteral("Updated URL for \u201Corigin\u201D; kept push URL https://***@example.com/push.git"));

    // A second push URL (a mirror) shows on a line of its own.
    repo->git({"remote", "set-url", "--add", "--push", "origin", "/mirror.git"});
    store->loadActiveRemotes();
    ASSERT_TRUE(waitFor([&] { return RemoteRowDelegate::urlLines(store->activeRemotes().value(0)).size() == 3; }));
    EXPECT_EQ(RemoteRowDelegate::urlLines(store->activeRemotes().value(0)).last(), "Push: /mirror.git");
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(),
              RemoteRowDelegate::rowHeight + 2 * RemoteRowDelegate::pushURLLineHeight);
}

TEST_F(RemotesManagerSheetTest, RemoveTakesEffectWithoutConfirmation) {
    repo->addRemote("origin", "/one.git");
    activate(*repo);
    RemotesManagerSheet sheet(*store);
    present(sheet);
    ASSERT_TRUE(waitFor([&] { return store->activeRemotes().size() == 1; }));
    clickRowButton(*child<QListView>(sheet, "remotesList"), 0, RemoteRowDelegate::Button::remove);
    ASSERT_TRUE(waitFor([&] { return store->activeRemotes().isEmpty(); }));
    EXPECT_TRUE(remoteNames().isEmpty());
    EXPECT_TRUE(child<QWidget>(sheet, "noRemotes")->isVisible());
}

TEST_F(RemotesManagerSheetTest, WithoutARepositoryTheSubtitleSaysRepositoryAndEscapeCloses) {
    RemotesManagerSheet sheet(*store);
    present(sheet);
    EXPECT_EQ(child<QLabel>(sheet, "remotesSubtitle")->text(),
              "Add, edit fetch/push URLs, or remove Git remotes for repository.");
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

} // namespace

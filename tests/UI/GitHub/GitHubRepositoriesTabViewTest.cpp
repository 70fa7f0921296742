/*
 * Checks which repositories the library tab lists and which of its panes is showing. The filter is
 * tested as a plain function on a list; the tab is tested through the store, whose changes must
 * switch a view that is already open. A click on a row's clone button ends in a chooser passed in
 * by the test.
 */
#include "GitHubViewTestSupport.h"

#include "UI/GitHub/GitHubRepositoriesTabView.h"
#include "UI/GitHub/GitHubRepositoryListModel.h"
#include "UI/GitHub/GitHubRepositoryRowDelegate.h"

#include <QListView>

namespace {

TEST(GitHubRepositoryFilter, KeepsVisibilityAndSearchInFetchedOrder) {
    const QList<GitHubRepository> all{sampleRepository(1, "app", false, "Desktop client"),
                                      sampleRepository(2, "secrets", true), sampleRepository(3, "site", false)};
    struct Case {
        int visibility;
        const char* search;
        QList<qint64> ids;
    };
    // Visibility 1 keeps the public and 2 the private ones; 0 and an unknown 7 keep all. The
    // search is trimmed, ignores case and covers the full name ("kelvo/app") and the description.
    // Both conditions must hold: "app" is public, so 2 with "app" finds nothing.
    for (const Case& c : {Case{0, "", {1, 2, 3}}, Case{1, "", {1, 3}}, Case{2, "", {2}}, Case{7, "", {1, 2, 3}},
                          Case{0, "  KELVO/ \n", {1, 2, 3}}, Case{0, "desktop", {1}}, Case{2, "app", {}}}) {
        QList<qint64> ids;
        for (const auto& repository : GitHubRepositoryListModel::filtered(all, c.visibility, QString::fromUtf8(c.search)))
            ids.append(repository.id);
        EXPECT_EQ(ids, c.ids) << c.visibility << " " << c.search;
    }
}

TEST_F(SheetTest, TheGitHubTabShowsThePaneTheEmptyStateOrTheRows) {
    int chooserCalls = 0;
    GitHubRepositoriesTabView view(*store, nullptr, [&](QWidget*, const GitHubRepository&) {
        ++chooserCalls;
        return QString();  // cancelled
    });
    view.resize(700, 400);
    view.show();
    EXPECT_TRUE(child<QWidget>(view, "githubAccountView")->isVisible());
    store->setGithubUser(GitHubUser{.login = "ana"});
    EXPECT_TRUE(child<QWidget>(view, "githubRepositoriesEmpty")->isVisible()) << "nothing loaded yet";
    store->setGithubUserRepos({sampleRepository(1, "app", false)});
    auto* list = child<QListView>(view, "githubRepositoryList");
    ASSERT_TRUE(list->isVisible());

    const QModelIndex row = list->model()->index(0, 0);
    // The button is part of the painted row and not a widget, so the click goes to the viewport at
    // the place the delegate computes for it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      GitHubRepositoryRowDelegate::buttonRect(list->visualRect(row), row).center());
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_FALSE(row.data(GitHubRepositoryListModel::isAnyCloningRole).toBool()) << "a cancelled panel clones nothing";
}

}  // namespace

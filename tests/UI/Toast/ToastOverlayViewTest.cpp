#include "UI/ChromeTestSupport.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/Toast/ToastOverlayView.h"

#include <QLabel>

class ToastOverlayViewTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        window.resize(900, 600);
        overlay = new ToastOverlayView(*store, &window);
        window.show();
    }

    QLabel* title() const { return child<QLabel>(window, QStringLiteral("toastTitle")); }
    QImage symbol() const { return child<QLabel>(window, QStringLiteral("toastSymbol"))->pixmap().toImage(); }
    QWidget* pill() const { return child<QWidget>(window, QStringLiteral("toastPill")); }

    QRect pillInWindow() const { return {pill()->mapTo(&window, QPoint(0, 0)), pill()->size()}; }

    QWidget window;
    ToastOverlayView* overlay = nullptr;
};

TEST_F(ToastOverlayViewTest, ShowsTheStoresToastAtTheTopCentre) {
    EXPECT_FALSE(overlay->isVisible());
    store->showToast(QStringLiteral("Fetched all remotes"), QStringLiteral("checkmark.circle.fill"));
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_EQ(title()->text(), QStringLiteral("Fetched all remotes"));
    // It slides down from above the top edge and rests 10 points below it.
    EXPECT_LT(pillInWindow().top(), 10);
    ASSERT_TRUE(waitFor([this] { return pillInWindow().top() == 10; }));
    EXPECT_LE(qAbs(pillInWindow().center().x() - window.width() / 2), 1);

    // A narrower window keeps it centred.
    window.resize(700, 600);
    EXPECT_LE(qAbs(pillInWindow().center().x() - window.width() / 2), 1);
}

TEST_F(ToastOverlayViewTest, TintsTheSymbolBySuccessOrFailure) {
    struct Case {
        bool isError;
        QColor shown;
        QColor notShown;
    };
    for (const Case& c : {Case{true, KelvoTheme::coralSignal(), KelvoTheme::aquamarine()},
                          Case{false, KelvoTheme::aquamarine(), KelvoTheme::coralSignal()}}) {
        store->showToast(QStringLiteral("Something happened"), QStringLiteral("exclamationmark.triangle.fill"),
                         c.isError);
        EXPECT_TRUE(showsColor(symbol(), c.shown)) << c.isError;
        EXPECT_FALSE(showsColor(symbol(), c.notShown)) << c.isError;
        EXPECT_EQ(title()->foregroundRole(), QPalette::WindowText);
    }
}

TEST_F(ToastOverlayViewTest, CutsALongTitleAfterTheSecondLine) {
    const QString words = QStringLiteral("fatal: the remote end hung up unexpectedly while sending the pack ");
    store->showToast(words.repeated(12), QStringLiteral("exclamationmark.triangle.fill"), true);
    const QString shown = title()->text();
    EXPECT_EQ(shown.count(u'\n'), 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("fatal: the remote end")));
    EXPECT_LE(pill()->width(), window.width());

    store->showToast(QStringLiteral("Saved stash"), QStringLiteral("archivebox.fill"));
    EXPECT_EQ(title()->text(), QStringLiteral("Saved stash"));
}

TEST_F(ToastOverlayViewTest, GoesAwayWithTheToastAndAReplacementKeepsItsFullLife) {
    const auto lifetime = WorkspaceStore::toastLifetime;
    store->showToast(QStringLiteral("first"), QStringLiteral("info.circle"));
    QTest::qWait(int(lifetime.count() * 2 / 3));
    store->showToast(QStringLiteral("second"), QStringLiteral("info.circle"));
    // The pill stays and shows the new toast in place.
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(title()->text(), QStringLiteral("second"));

    // Past the first toast's expiry the second is still shown.
    QTest::qWait(int(lifetime.count() / 2));
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(title()->text(), QStringLiteral("second"));

    // Past its own it slides away.
    ASSERT_TRUE(waitFor([this] { return !overlay->isVisible(); }, lifetime));
    EXPECT_FALSE(store->toast().has_value());
    EXPECT_FALSE(overlay->shownToast().has_value());
}

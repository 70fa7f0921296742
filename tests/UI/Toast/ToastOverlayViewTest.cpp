#include "UI/ChromeTestSupport.h"

#include "Core/Models/KelvoTheme.h"
#include "UI/Toast/ToastOverlayView.h"

#include <QLabel>
#include <QPushButton>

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
    // It rests 10 points below the top edge (how it slides there is the spring transitions' test).
    ASSERT_TRUE(waitFor([this] { return pillInWindow().top() == 10; }));
    EXPECT_LE(qAbs(pillInWindow().center().x() - window.width() / 2), 1);

    // A narrower window keeps it centred.
    window.resize(700, 600);
    EXPECT_LE(qAbs(pillInWindow().center().x() - window.width() / 2), 1);
}

// Where a control lies under the pill's place at the top centre (a banner's "Continue", a field across the
// top), the pill comes to rest where it leaves every control free; a hidden or disabled one does not count.
TEST_F(ToastOverlayViewTest, RestsWhereItCoversNoControl) {
    struct Case {
        const char* name;
        QList<QRect> controls;
        bool disabled = false;
        bool staysAtTheTopCentre = false;
    };
    const QList<Case> cases{
        {"a button at the top centre", {QRect(400, 8, 100, 24)}},
        {"a row of buttons across the top", {QRect(0, 0, 300, 40), QRect(300, 0, 300, 40), QRect(600, 0, 300, 40)}},
        {"buttons at the top centre and below it", {QRect(420, 12, 60, 22), QRect(350, 40, 200, 30)}},
        {"a disabled button at the top centre", {QRect(400, 8, 100, 24)}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QWidget*> controls;
        for (const QRect& rect : c.controls) {
            auto* button = new QPushButton(QStringLiteral("Continue"), &window);
            button->setGeometry(rect);
            button->setEnabled(!c.disabled);
            button->show();
            controls << button;
        }
        store->showToast(QStringLiteral("Merged feature into main"), QStringLiteral("checkmark.circle.fill"));
        ASSERT_TRUE(waitFor([this] { return overlay->isVisible(); }));
        // At rest: the spring has settled.
        waitFor([] { return false; }, std::chrono::milliseconds(100));
        const QRect pill = pillInWindow();
        EXPECT_TRUE(window.rect().contains(pill));
        if (c.staysAtTheTopCentre) {
            EXPECT_EQ(pill.top(), 10);
            EXPECT_LE(qAbs(pill.center().x() - window.width() / 2), 1);
        }
        for (const QWidget* control : controls) {
            if (control->isEnabled()) {
                EXPECT_FALSE(pill.intersects(control->geometry())) << "the toast hides a control";
            }
        }
        qDeleteAll(controls);
    }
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

TEST_F(ToastOverlayViewTest, HoldsItsWholeTextInsideItsCapsule) {
    // A dark window under a light pill: whatever lies outside the capsule shows dark.
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, Qt::black);
    window.setPalette(dark);
    window.setAutoFillBackground(true);
    QPalette light = pill()->palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    pill()->setPalette(light);

    const QString conflicts = QStringLiteral(
        "Auto-merging src/app.c\nCONFLICT (content): Merge conflict in src/app.c\nAuto-merging src/lib.c\n"
        "CONFLICT (content): Merge conflict in src/lib.c\nAuto-merging docs/guide.md\n"
        "CONFLICT (content): Merge conflict in docs/guide.md\nAutomatic merge failed; fix conflicts and then commit "
        "the result.");
    const QString words = QStringLiteral("fatal: the remote end hung up unexpectedly while sending the pack ");
    for (const QString& text : {conflicts, words.repeated(8)}) {
        SCOPED_TRACE(text.left(30).toStdString());
        store->showToast(text, QStringLiteral("exclamationmark.triangle.fill"), true);
        ASSERT_TRUE(waitFor([this] { return pillInWindow().top() == 10; }));
        const QString shown = title()->text();
        // Every word, in order: wrapping only breaks lines.
        EXPECT_EQ(shown.simplified().toStdString(), text.simplified().toStdString());
        EXPECT_GT(shown.count(u'\n'), 2);
        EXPECT_LE(pill()->width(), 560);
        EXPECT_LE(pillInWindow().bottom(), window.height());
        // The text has the room it needs, and each corner of it lies on the capsule.
        EXPECT_GE(title()->height(), title()->sizeHint().height());
        const QRect text(title()->mapTo(&window, QPoint(0, 0)), title()->size());
        EXPECT_TRUE(pillInWindow().contains(text));
        const QImage shot = window.grab().toImage();
        for (const QPoint corner : {text.topLeft(), text.topRight(), text.bottomLeft(), text.bottomRight()})
            EXPECT_GT(qGray(shot.pixel(corner)), 200) << corner.x() << "," << corner.y();
    }

    // A window too short for the whole text: as many lines as it has room for, the last one cut.
    window.resize(900, 160);
    store->showToast(words.repeated(20), QStringLiteral("exclamationmark.triangle.fill"), true);
    EXPECT_LE(pillInWindow().bottom(), window.height());
    EXPECT_TRUE(title()->text().endsWith(u'\u2026')) << title()->text().toStdString();
    EXPECT_GE(title()->height(), title()->sizeHint().height());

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

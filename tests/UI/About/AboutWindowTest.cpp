/*
 * Checks the About window from the inside out: the view's texts, link and layout, the static
 * helpers for version line and address, the channel badge, and the controller that owns the
 * window's life. The view is tested on its own, without the controller. The controller test is one
 * sequence of show, move, close and show again, in which each step builds on the state left by the
 * one before.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "Core/Platform/BuildInfo.h"
#include "UI/About/AboutWindow.h"
#include "UI/About/KelvoAboutView.h"
#include "UI/About/KelvoAboutWindowController.h"
#include "UI/About/ReleaseChannelBadge.h"
#include "UI/About/WebsiteLinkButton.h"

namespace {

// A missing label yields a text such as "<missing aboutVersion>", so the comparison fails with the
// name of the label instead of dereferencing null.
QString labelText(const QWidget& view, const char* name) {
    const auto* label = view.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

} // namespace

TEST(AboutView, ShowsTheBrandVersionLinkAndCopyright) {
    KelvoAboutView view;
    view.show();
    EXPECT_EQ(view.size(), QSize(340, 276));
    EXPECT_EQ(labelText(view, "aboutAppName"), "KelvoGit");
    ASSERT_NE(view.findChild<ReleaseChannelBadge*>("aboutReleaseBadge"), nullptr);
    EXPECT_EQ(view.findChild<ReleaseChannelBadge*>("aboutReleaseBadge")->text(), "BETA");
    // Built from the same build information as the window, so a new version number does not break
    // the test.
    EXPECT_EQ(labelText(view, "aboutVersion"),
              "Version " + BuildInfo::shortVersion() + "-beta (" + BuildInfo::buildNumber() + ")");
    EXPECT_EQ(labelText(view, "aboutCopyright"), "© 2025 KelvoGit. All rights reserved.");

    const auto* link = view.findChild<WebsiteLinkButton*>("aboutWebsiteLink");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "https://kelvogit.app");
    EXPECT_EQ(link->url(), QUrl("https://kelvogit.app"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // The hand belongs to the link alone; set on the view, it would appear over the whole window.
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    // Every item fits: the copyright line is neither cut nor wrapped, and nothing leaves the window.
    const auto* copyright = view.findChild<QLabel*>("aboutCopyright");
    // A label narrower than its size hint would cut the text.
    EXPECT_GE(copyright->width(), copyright->sizeHint().width());
    EXPECT_FALSE(copyright->wordWrap());
    // Direct children only, because geometry() is relative to the parent: a deeper widget's
    // rectangle could not be compared with the view's.
    for (const QWidget* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(view.rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST(AboutView, VersionLineAndWebsiteAddress) {
    EXPECT_EQ(KelvoAboutView::versionString("2.4.1", "318"), "Version 2.4.1-beta (318)");
    // An empty version is not replaced by anything; the suffix and build number still follow.
    EXPECT_EQ(KelvoAboutView::versionString("", "1"), "Version -beta (1)");

    struct Case { const char* address; bool shown; };
    // The rejected addresses are an empty one, one without a scheme, one without a host and one
    // with a space in the host. A path and query are accepted.
    for (const Case& c : {Case{"https://kelvogit.app", true}, Case{"https://kelvogit.app/about?x=1", true},
                          Case{"", false}, Case{"kelvogit", false}, Case{"https://", false},
                          Case{"https://exa mple.com", false}})
        EXPECT_EQ(KelvoAboutView::isWebsiteAddress(c.address), c.shown) << c.address;
}

TEST(ReleaseChannelBadge, ShowsTheChannelInCapitals) {
    for (const char* channel : {"Beta", "beta", "BETA", "bEtA"}) EXPECT_EQ(ReleaseChannelBadge(channel).text(), "BETA");
}

TEST(AboutWindowController, KeepsOneWindowAndItsPlace) {
    KelvoAboutWindowController controller;
    // The window does not exist until the first show().
    EXPECT_EQ(controller.window(), nullptr);

    controller.show();
    AboutWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "About KelvoGit");
    // Equal minimum and maximum sizes leave the user nothing to drag.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());   // no resizing
    EXPECT_EQ(window->size(), QSize(340, 276));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    controller.show();
    EXPECT_EQ(controller.window(), window);

    window->move(123, 77);
    // The position is read back rather than assumed to be (123, 77), since the window system may
    // adjust a requested place.
    const QPoint moved = window->pos();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(controller.window(), window);   // closing only hides it

    controller.show();
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(window->isVisible());
    // Showing the window again must not centre it or otherwise move it from where it was left.
    EXPECT_EQ(window->pos(), moved);
}

TEST(AboutWindowController, SharedControllerIsOne) {
    // Compares addresses, so two equal but separate controllers would fail.
    EXPECT_EQ(&KelvoAboutWindowController::shared(), &KelvoAboutWindowController::shared());
}

/*
 * Drives the updater controller from a feed entry and version texts to the outcome it reports,
 * with the stored choice about automatic checks as the second input. That choice lives in
 * QSettings, which outlasts a controller, so the fixture removes it around each test. An explicit
 * check goes through a helper that listens for checkFinished, starts the check and waits. Tests
 * that need an answer from a feed pair a local HTTP server with a network object handed to the
 * controller, so an https address can be used while the server counts the requests.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "Core/Platform/KelvoUpdaterController.h"
#include "support/FakeHttpServer.h"
#include "support/LocalNetwork.h"
#include "support/WaitFor.h"

namespace {

using Kind = UpdateCheckOutcome::Kind;
using BuildSettings = KelvoUpdaterController::BuildSettings;

const QString settingKey = KelvoUpdaterController::autoCheckSettingKey.toString();

// Builds the smallest feed the tests need: one item whose version sits in an attribute of the
// enclosure, not in an element. The version is pasted in unescaped, so it must be valid inside an
// XML attribute.
QByteArray appcast(const char* version) {
    return QByteArray("<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:k=\"https://kelvogit.app/appcast\"><channel>"
                      "<item><title>Release</title><enclosure url=\"https://updates.test/kelvogit.deb\" "
                      "k:shortVersionString=\"") + version + "\"/></item></channel></rss>";
}

class UpdaterTest : public testing::Test {
protected:
    // Removing the key, not storing a default, matters: the tests tell "never chosen" from "chosen
    // as on".
    void SetUp() override { QSettings().remove(settingKey); }
    void TearDown() override { QSettings().remove(settingKey); }

    // Runs `check` and waits for the outcome it reports.
    static std::optional<UpdateCheckOutcome> outcomeOf(KelvoUpdaterController& controller,
                                                       const std::function<void()>& check) {
        std::optional<UpdateCheckOutcome> outcome;
        // Connected before the check starts, so an outcome reported during the call itself is
        // caught too. The slot writes to a local variable, which is why the connection is cut
        // before returning. If the wait runs out, the result is nullopt and callers must assert on
        // it before reading.
        const auto connection = QObject::connect(&controller, &KelvoUpdaterController::checkFinished,
                                                 [&](const UpdateCheckOutcome& o) { outcome = o; });
        check();
        waitFor([&] { return outcome.has_value(); });
        QObject::disconnect(connection);
        return outcome;
    }
};

} // namespace

TEST_F(UpdaterTest, ConfiguredByANonBlankFeedEntry) {
    QSettings().setValue(settingKey, false);   // no automatic check during the test
    struct Case { const char* entry; bool configured; const char* feed; };
    // Whitespace around an entry is trimmed, and an entry of whitespace alone counts as none: the
    // controller then names its built-in address but says it is not configured. Checking stays
    // possible in both states.
    for (const Case& c : {Case{"", false, "https://updates.kelvogit.app/kelvogit/appcast.xml"},
                          Case{" \n\t ", false, "https://updates.kelvogit.app/kelvogit/appcast.xml"},
                          Case{"https://feed.test/appcast.xml", true, "https://feed.test/appcast.xml"},
                          Case{"  https://feed.test/a.xml\n", true, "https://feed.test/a.xml"}}) {
        KelvoUpdaterController controller(BuildSettings{c.entry, "0.1.0", "1"});
        EXPECT_EQ(controller.isConfigured(), c.configured) << c.entry;
        EXPECT_EQ(controller.feedURLString(), c.feed) << c.entry;
        EXPECT_TRUE(controller.canCheckForUpdates());
    }
}

TEST_F(UpdaterTest, VersionLabelJoinsVersionChannelAndBuild) {
    struct Case { const char* version; const char* build; const char* label; };
    // The label is the version, "-beta (", the build and ")": "2.3.4" and "517" give "2.3.4-beta
    // (517)". Nothing is trimmed, so the spaces around " 1.0 " survive.
    for (const Case& c : {Case{"0.1.0", "1", "0.1.0-beta (1)"}, Case{"2.3.4", "517", "2.3.4-beta (517)"},
                          Case{"", "1", "-beta (1)"}, Case{" 1.0 ", "", " 1.0 -beta ()"}})
        EXPECT_EQ(KelvoUpdaterController(BuildSettings{"", c.version, c.build}).currentVersionLabel(), c.label);
}

TEST_F(UpdaterTest, UnconfiguredBuildReportsThatAndStaysCheckable) {
    KelvoUpdaterController controller(BuildSettings{"", "0.1.0", "1"});
    const auto outcome = outcomeOf(controller, [&] { controller.checkForUpdates(); });
    ASSERT_TRUE(outcome);
    // The lack of a feed is an outcome of its own, delivered through the same signal as the others
    // and not counted as a failure.
    EXPECT_EQ(outcome->kind, Kind::notConfigured);
    EXPECT_TRUE(outcome->userInitiated);
    EXPECT_TRUE(controller.canCheckForUpdates());
}

TEST_F(UpdaterTest, AutomaticCheckSettingDefaultsOnAndIsWrittenOnEveryAssignment) {
    KelvoUpdaterController controller(BuildSettings{"", "0.1.0", "1"});
    EXPECT_TRUE(controller.automaticallyChecksForUpdates());
    // Reading the default must not store it; the key appears only once somebody chooses.
    EXPECT_FALSE(QSettings().contains(settingKey));

    int notifications = 0;
    QObject::connect(&controller, &KelvoUpdaterController::automaticallyChecksForUpdatesChanged, [&] { ++notifications; });
    // On is already the value in effect, so no change is signalled, yet the key is written. That
    // turns the default into a stored choice.
    controller.setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(QSettings().contains(settingKey));
    EXPECT_TRUE(QSettings().value(settingKey).toBool());

    controller.setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(controller.automaticallyChecksForUpdates());
    EXPECT_FALSE(QSettings().value(settingKey).toBool());
    // A later launch reads the stored choice back.
    EXPECT_FALSE(KelvoUpdaterController(BuildSettings{"", "0.1.0", "1"}).automaticallyChecksForUpdates());
}

TEST_F(UpdaterTest, StoredSettingOfAnotherTypeReadsAsOn) {
    struct Case { QVariant stored; bool expected; };
    // Text has to be understood as well as bools, since a settings format that keeps values as
    // text hands back "false". Only a value that reads as false turns checks off; a number such as
    // 5, an unknown word or a list leaves them on.
    for (const Case& c : {Case{false, false}, Case{true, true}, Case{QString("false"), false}, Case{QString("true"), true},
                          Case{5, true}, Case{QString("banana"), true}, Case{QStringList{"a"}, true}}) {
        QSettings().setValue(settingKey, c.stored);
        EXPECT_EQ(KelvoUpdaterController(BuildSettings{"", "0.1.0", "1"}).automaticallyChecksForUpdates(), c.expected)
            << c.stored.toString().toStdString();
    }
}

TEST_F(UpdaterTest, RefusesAFeedThatIsNotHttps) {
    // A configured controller starts a check of its own when the setting is on, and the helper
    // could then catch that outcome instead of the requested one.
    QSettings().setValue(settingKey, false);
    FakeHttpServer server;
    // The server offers a much later version, so a controller that did fetch the feed would report
    // an update, not a failure.
    server.route("GET", "/appcast.xml", {200, {}, appcast("9.0.0")});
    // The last address has the right scheme but no host, and is refused like the others.
    for (const QString& feed : {server.url("/appcast.xml").toString(), QStringLiteral("ftp://feed.test/appcast.xml"),
                                QStringLiteral("file:///etc/passwd"), QStringLiteral("https:///appcast.xml")}) {
        KelvoUpdaterController controller(BuildSettings{feed, "0.1.0", "1"});
        ASSERT_TRUE(controller.isConfigured());
        const auto outcome = outcomeOf(controller, [&] { controller.checkForUpdates(); });
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, Kind::failed) << feed.toStdString();
        EXPECT_TRUE(outcome->errorDescription.contains("https")) << outcome->errorDescription.toStdString();
        EXPECT_TRUE(controller.canCheckForUpdates());
    }
    // The refusal comes before any request is sent; a failure after fetching would leave an entry
    // here.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdaterTest, ReportsWhetherTheFeedAnnouncesALaterVersion) {
    QSettings().setValue(settingKey, false);
    FakeHttpServer server;
    LocalNetwork network(server.url());
    struct Case { QByteArray feed; int status; Kind kind; const char* newest; const char* error; };
    // Against the running 0.1.0, only a greater version is an update; the same or an older one is
    // up to date, and the version found is still reported. The last body is 3 MB of spaces, over
    // the 2 MB limit, so its size is named as the error and not the missing version.
    const Case cases[] = {
        {appcast("0.2.0"), 200, Kind::updateAvailable, "0.2.0", ""},
        {appcast("0.1.0"), 200, Kind::upToDate, "0.1.0", ""},
        {appcast("0.0.9"), 200, Kind::upToDate, "0.0.9", ""},
        {"<rss><channel></channel></rss>", 200, Kind::failed, "", "announces no version"},
        {"gone", 404, Kind::failed, "", "could not be read"},
        {QByteArray(3 * 1024 * 1024, ' '), 200, Kind::failed, "", "larger than 2 MB"},
    };
    // One controller serves all the cases, so each failure must also leave it able to check again.
    // The network is declared before it and therefore destroyed after it.
    KelvoUpdaterController controller(BuildSettings{"https://updates.test/kelvogit/appcast.xml", "0.1.0", "1"}, &network);
    QList<bool> canCheck;
    QObject::connect(&controller, &KelvoUpdaterController::canCheckForUpdatesChanged, [&](bool can) { canCheck.append(can); });
    for (const Case& c : cases) {
        // One answer is queued per case; a second request for the same case would use up an answer
        // and show in the final count.
        server.enqueue({c.status, {{"Content-Type", "application/rss+xml"}}, c.feed});
        canCheck.clear();
        const auto outcome = outcomeOf(controller, [&] {
            controller.checkForUpdates();
            EXPECT_FALSE(controller.canCheckForUpdates());
            controller.checkForUpdates();   // ignored while the check runs
        });
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, c.kind) << c.newest << c.error;
        EXPECT_TRUE(outcome->userInitiated);
        EXPECT_EQ(outcome->newestVersion, c.newest);
        EXPECT_TRUE(outcome->errorDescription.contains(c.error)) << outcome->errorDescription.toStdString();
        // Exactly one fall and one rise: the ignored second call must not signal, and checking
        // must be possible again once the outcome is in.
        EXPECT_EQ(canCheck, (QList<bool>{false, true}));
    }
    const auto requests = server.requests();
    // Two calls in each of the six cases, but six requests.
    ASSERT_EQ(requests.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path(), "/kelvogit/appcast.xml");
}

TEST_F(UpdaterTest, ConfiguredBuildChecksAutomaticallyAtStartAndSaysSo) {
    FakeHttpServer server;
    server.route("GET", "/appcast.xml", {200, {}, appcast("0.3.0")});
    LocalNetwork network(server.url());
    std::optional<UpdateCheckOutcome> outcome;
    KelvoUpdaterController controller(BuildSettings{"https://updates.test/appcast.xml", "0.1.0", "1"}, &network);
    // The connection can only be made after the constructor has run, so the automatic check must
    // report later, from the event loop. An outcome signalled during construction would be lost.
    QObject::connect(&controller, &KelvoUpdaterController::checkFinished, [&](const UpdateCheckOutcome& o) { outcome = o; });
    waitFor([&] { return outcome.has_value(); });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, Kind::updateAvailable);
    EXPECT_FALSE(outcome->userInitiated);

    // With automatic checks off, a new start asks nothing.
    controller.setAutomaticallyChecksForUpdates(false);
    KelvoUpdaterController quiet(BuildSettings{"https://updates.test/appcast.xml", "0.1.0", "1"}, &network);
    // Gives a check deferred to the event loop its chance to start; the count of 1 is the first
    // controller's request.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 1);
}

/*
 * Checks that AIKeychainStore keeps one trimmed API key in the desktop keyring. Unless skipped,
 * each fixture test starts and ends with a blank save, which empties the store; in between it
 * writes and reads through the store and counts the items separately over D-Bus. The last test
 * stands outside the fixture and covers the same calls without a keyring.
 */
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMap>

#include "Core/AI/AIKeychainStore.h"
#include "support/WaitFor.h"
#include "support/WithoutKeyring.h"

namespace {

using Attributes = QMap<QString, QString>;

// Runs against the private keyring that scripts/with-test-keyring starts, never the user's own.
class AIKeychainStoreTest : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("KELVO_TEST_KEYRING") != u"1")
            GTEST_SKIP() << "needs the test keyring: run through scripts/with-test-keyring";
        awaitFuture(AIKeychainStore::saveAPIKey({}));
    }
    void TearDown() override {
        // GoogleTest still calls TearDown after a skip in SetUp, so without this check a run
        // outside the test keyring would delete the key in the user's own one.
        if (!IsSkipped()) awaitFuture(AIKeychainStore::saveAPIKey({}));
    }

    // How many items of the AI key the Secret Service itself holds, asked directly over D-Bus.
    static qsizetype keyringItems() {
        // QtDBus can't marshal the map type until it is registered, and the search could not be
        // sent.
        qDBusRegisterMetaType<Attributes>();
        QDBusMessage search = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
        search << QVariant::fromValue(Attributes{{QStringLiteral("server"), AIKeychainStore::service.toString()},
                                                 {QStringLiteral("user"), AIKeychainStore::account.toString()}});
        const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // SearchItems answers with two lists, unlocked and locked items, and both are counted.
        // Another shape gives -1, which equals none of the expected counts, so a failed call can't
        // pass as an empty keyring.
        if (reply.arguments().size() != 2) return -1;
        qsizetype count = 0;
        for (const QVariant& paths : reply.arguments())
            count += qdbus_cast<QList<QDBusObjectPath>>(paths.value<QDBusArgument>()).size();
        return count;
    }
};

} // namespace

TEST_F(AIKeychainStoreTest, SavesTheTrimmedKeyAsTheOneKeyringItem) {
    EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QString()) << "nothing stored yet";
    EXPECT_EQ(keyringItems(), 0);

    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("  sk-test-\u00E9t\u00E9 \n")));
    EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QStringLiteral("sk-test-\u00E9t\u00E9"));
    EXPECT_EQ(keyringItems(), 1);

    // A save must replace the item: were one added, the count would be 2 even if loadAPIKey still
    // returned the right text.
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("sk-test-\u00E9t\u00E9")));
    EXPECT_EQ(keyringItems(), 1) << "saving the same key again leaves one item";
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("sk-second")));
    EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QStringLiteral("sk-second"));
    EXPECT_EQ(keyringItems(), 1);
}

TEST_F(AIKeychainStoreTest, ABlankKeyRemovesTheStoredOne) {
    for (const QString& blank : {QString(), QStringLiteral(" \t\r\n ")}) {
        awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("sk-to-remove")));
        // Proves there is something to remove; otherwise the count of 0 below would hold even if
        // the blank save did nothing.
        ASSERT_EQ(keyringItems(), 1);
        awaitFuture(AIKeychainStore::saveAPIKey(blank));
        EXPECT_EQ(keyringItems(), 0);
        EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QString());
    }
}

TEST(AIKeychainStoreWithoutKeyring, KeepsTheKeyForTheSession) {
    // The steps below run where rerunWithoutKeyring() returns false; on true this process has
    // nothing left to check.
    if (rerunWithoutKeyring()) return;
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("  sk-first \n")));
    EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QStringLiteral("sk-first"));
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral("sk-second")));
    EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QStringLiteral("sk-second"));
    awaitFuture(AIKeychainStore::saveAPIKey(QStringLiteral(" ")));
    EXPECT_EQ(awaitFuture(AIKeychainStore::loadAPIKey()), QString());
}

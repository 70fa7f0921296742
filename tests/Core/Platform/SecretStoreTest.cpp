/*
 * Follows one secret through reading, writing, replacing and removing while no keyring answers, so
 * that the store falls back to memory. The steps build on each other in order. The returned bool
 * tells whether the keyring took part, not whether the secret can be read back.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QUuid>

#include "Core/Platform/SecretStore.h"
#include "support/WaitFor.h"
#include "support/WithoutKeyring.h"

#include <optional>

namespace {

// At namespace scope because a Qt message handler is a plain function pointer and cannot capture.
QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings.append(message);
}

} // namespace

TEST(SecretStore, KeepsASecretInMemoryForTheSessionWhenNoKeyringAnswers) {
    if (rerunWithoutKeyring()) return;

    // A random service name keeps entries of other runs out of the first read.
    const QString service =
        QStringLiteral("com.kelvo.KelvoGit.tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = QStringLiteral("apiKey");
    const QString secret = QStringLiteral("sk-kept-in-memory");
    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), std::nullopt);

    // The handler is process-wide, so it is in place only for the write whose warning is counted.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    EXPECT_FALSE(awaitFuture(SecretStore::write(service, account, secret))) << "kept for this session only";
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1) << "the fallback is said once";
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("kept in memory"))) << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains(service));
    EXPECT_FALSE(warnings.first().contains(secret)) << "the secret itself is never logged";

    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), secret);
    EXPECT_EQ(awaitFuture(SecretStore::read(service, QStringLiteral("other"))), std::nullopt);
    awaitFuture(SecretStore::write(service, account, QStringLiteral("sk-replaced")));
    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), QStringLiteral("sk-replaced"));
    // False although the removal works: the next read finds nothing in memory.
    EXPECT_FALSE(awaitFuture(SecretStore::remove(service, account))) << "no keyring could be asked";
    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), std::nullopt);
}

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUuid>

#include "Core/Platform/SecretStore.h"
#include "support/WaitFor.h"

#include <optional>

namespace {

QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings.append(message);
}

constexpr const char* childMarker = "KELVO_TEST_WITHOUT_KEYRING";

} // namespace

// The test runs itself again in a child process whose session bus does not exist, so no keyring can answer
// there, whatever the machine running the tests has.
TEST(SecretStore, KeepsASecretInMemoryForTheSessionWhenNoKeyringAnswers) {
    if (!qEnvironmentVariableIsSet(childMarker)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        environment.insert(QString::fromLatin1(childMarker), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        ASSERT_TRUE(child.waitForFinished(60'000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }

    const QString service =
        QStringLiteral("com.kelvo.KelvoGit.tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = QStringLiteral("apiKey");
    const QString secret = QStringLiteral("sk-kept-in-memory");
    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), std::nullopt);

    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    awaitFuture(SecretStore::write(service, account, secret));
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1) << "the fallback is said once";
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("kept in memory"))) << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains(service));
    EXPECT_FALSE(warnings.first().contains(secret)) << "the secret itself is never logged";

    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), secret);
    EXPECT_EQ(awaitFuture(SecretStore::read(service, QStringLiteral("other"))), std::nullopt);
    awaitFuture(SecretStore::write(service, account, QStringLiteral("sk-replaced")));
    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), QStringLiteral("sk-replaced"));
    awaitFuture(SecretStore::remove(service, account));
    EXPECT_EQ(awaitFuture(SecretStore::read(service, account)), std::nullopt);
}

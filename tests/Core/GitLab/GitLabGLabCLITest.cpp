/*
 * Checks how the service gets a token by running a command line tool, with shell scripts in a
 * temporary folder standing in for it. A test writes its scripts, hands their paths to the
 * service, asks for a token and may then read what the script recorded. The candidate paths
 * outlive the fixture, so they are reset after each test.
 */
#include <gtest/gtest.h>

#include "Core/GitLab/GitLabService.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A fake glab that records its arguments and answers as the script says.
class GLabCLITest : public testing::Test {
protected:
    void TearDown() override { GitLabService::setGLabCandidatePathsForTesting({}); }

    // The script writes its arguments next to itself before it runs the given lines, so the
    // ".args" file also proves that the tool was started.
    QString tool(const QString& name, const QByteArray& script, bool executable = true) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$@\" > \"$0.args\"\n" + script);
        file.close();
        if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    QString recordedArguments(const QString& toolPath) {
        QFile file(toolPath + ".args");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    QTemporaryDir m_folder;
};

}  // namespace

TEST_F(GLabCLITest, RunsTheFirstExecutableToolAndTrimsItsToken) {
    const QString skipped = tool("plain-file", "echo wrong\n", /*executable*/ false);
    const QString first = tool("glab-a", "printf 'glpat-abc\\n'\n");
    const QString second = tool("glab-b", "echo other\n");
    GitLabService::setGLabCandidatePathsForTesting({m_folder.filePath("missing"), skipped, first, second});
    EXPECT_EQ(GitLabService::readTokenFromGLabCLI("forge.example"), QStringLiteral("glpat-abc"));
    EXPECT_EQ(recordedArguments(first), QStringLiteral("config get token --host forge.example"));
    EXPECT_FALSE(QFile::exists(second + ".args"));
}

TEST_F(GLabCLITest, GivesNoTokenForAFailureOrBlankOutput) {
    // The first script prints a token but exits with 1, so its output must not count. The second
    // succeeds with only blanks, which trim to nothing.
    for (const QByteArray& script : {QByteArray("echo token; exit 1\n"), QByteArray("echo '   '\n")}) {
        GitLabService::setGLabCandidatePathsForTesting({tool("glab", script)});
        EXPECT_EQ(GitLabService::readTokenFromGLabCLI("forge.example"), std::nullopt) << script.constData();
    }
    GitLabService::setGLabCandidatePathsForTesting({m_folder.filePath("none")});
    EXPECT_EQ(GitLabService::readTokenFromGLabCLI("forge.example"), std::nullopt);
}

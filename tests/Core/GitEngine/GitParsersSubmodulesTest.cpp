#include <gtest/gtest.h>

#include "Core/GitEngine/GitParsers+Submodules.h"
#include "support/TempRepo.h"

namespace {

const QString sha = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

}  // namespace

TEST(GitParsersSubmodules, TheFirstCharacterChoosesTheStateAndPathsWithBlanksStayWhole) {
    struct Case {
        QString line;
        SubmoduleDetail::State state;
        QString path;
    };
    for (const Case& c : {Case{" " + sha + " libs/core (heads/main)", SubmoduleDetail::State::clean, "libs/core"},
                          Case{"-" + sha + " vendor/ui", SubmoduleDetail::State::uninitialized, "vendor/ui"},
                          Case{"+" + sha + " my lib (v1.0-3-gabc)", SubmoduleDetail::State::modified, "my lib"},
                          Case{"U" + sha + " conflicted", SubmoduleDetail::State::conflict, "conflicted"},
                          Case{"-" + sha + " odd (name)", SubmoduleDetail::State::uninitialized, "odd (name)"}}) {
        const auto details = GitParsers::parseSubmoduleDetails(c.line + "\n", {});
        ASSERT_EQ(details.size(), 1) << c.line.toStdString();
        EXPECT_EQ(details[0].state, c.state) << c.line.toStdString();
        EXPECT_EQ(details[0].path, c.path) << c.line.toStdString();
        EXPECT_EQ(details[0].commitSHA, sha);
        EXPECT_EQ(details[0].name, c.path.section(u'/', -1));
    }
    EXPECT_TRUE(GitParsers::parseSubmoduleDetails(QStringLiteral("+a\n  \n-" ) + sha + "\n", {}).isEmpty())
        << "short lines and lines without a path";
}

TEST(GitParsersSubmodules, JoinsUrlAndBranchFromGitmodulesByPath) {
    const QString status = " " + sha + " libs/core (heads/main)\n-" + sha + " libs/other\n-" + sha + " missing\n";
    const QString gitmodules = QStringLiteral(
        "[submodule \"core\"]\n"
        "\tpath = libs/core\r\n"
        "\turl = https://example.com/core.git\n"
        "\tbranch=stable\n"
        "[submodule \"other\"]\n"
        "\turl = https://example.com/lost.git\n"   // before its path: belongs to no path
        "\tpath=libs/other\n"
        "\tURL = https://example.com/casing.git\n"  // other casing counts for nothing
        "\tbranch  = spaced\n"                      // two blanks before "=" count for nothing
        "\turl =\n");
    const auto details = GitParsers::parseSubmoduleDetails(status, gitmodules);
    ASSERT_EQ(details.size(), 3);
    EXPECT_EQ(details[0].url, "https://example.com/core.git");
    EXPECT_EQ(details[0].branch, "stable");
    EXPECT_EQ(details[1].url, "") << "an empty value after the path's own line";
    EXPECT_EQ(details[1].branch, "");
    EXPECT_EQ(details[2].url, "") << "not in .gitmodules";
}

TEST(GitParsersSubmodules, ReadsGitmodulesLinesAsGitDoes) {
    // Only a line feed ends a line: a form feed or a lone carriage return starts no new key.
    const QByteArray gitmodules = "[submodule \"core\"]\r\n"
                                  "\tpath = libs/core\r\n"
                                  "\turl = https://example.com/core.git\fbranch = evil\n"
                                  "\tbranch = stable\rurl = https://example.com/evil.git\n";
    TempRepo repo(TempRepo::Kind::empty);
    repo.writeFile(".gitmodules", gitmodules);
    const auto gitSays = [&](const QString& key) {
        return QString::fromUtf8(repo.runGit({"config", "-f", ".gitmodules", "--get", key}).standardOutput).chopped(1);
    };
    const auto details = GitParsers::parseSubmoduleDetails("-" + sha + " libs/core\n", QString::fromUtf8(gitmodules));
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details[0].url, gitSays("submodule.core.url"));
}

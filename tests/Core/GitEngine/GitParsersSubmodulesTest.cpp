/*
 * Checks how the output of git submodule status and a listing of .gitmodules become
 * SubmoduleDetail values. The first test passes hand-written status lines and no configuration, so
 * state, commit, path and name have to come from the line alone. The second writes a real
 * .gitmodules, asks git for the values in it, and expects the parser to reach the same ones from
 * git's own listing. Both build their status lines around one shared hash.
 */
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
    // The bracketed text is cut from "libs/core (heads/main)" but kept in "odd (name)": git prints
    // no description after an uninitialized submodule, so there the brackets belong to the path.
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

// The URL and branch of each path are what git reads from the file: quoted values with "#" or ";", escapes,
// comments, keys in any casing or spacing, a value given twice, a key before its section's path, and only a
// line feed ending a line (a form feed or a lone carriage return starts no new key).
TEST(GitParsersSubmodules, JoinsUrlAndBranchByPathAsGitReadsGitmodules) {
    // For "other" the url to expect is casing.git, not first.git: key names ignore case, so url is
    // set twice, and --get gives the last value.
    const QByteArray gitmodules = "[submodule \"core\"]\r\n"
                                  "\tpath = libs/core\r\n"
                                  "\turl = https://example.com/core.git\fbranch = evil\n"
                                  "\tbranch = stable\rurl = https://example.com/evil.git\n"
                                  "[submodule \"other\"]\n"
                                  "\turl = https://example.com/first.git\n"
                                  "\tpath=libs/other ; a comment\n"
                                  "\tURL = https://example.com/casing.git\n"
                                  "\tbranch  = spaced\n"
                                  "[submodule \"lib#1\"]\n"
                                  "\tpath = \"lib#1\"\n"
                                  "\turl = \"https://example.com/a;b.git\" # comment\n"
                                  "[submodule \"odd\"]\n"
                                  "\tpath = \"q\\\"x\\\\y\\tz\"\n"
                                  "\turl = ../odd\n"
                                  "[submodule \"blank\"]\n"
                                  "\tpath = \" blank \"\n"
                                  "\turl = ../blank\n";
    TempRepo repo(TempRepo::Kind::empty);
    repo.writeFile(".gitmodules", gitmodules);
    // Just the one line feed git prints after a value is removed, so blanks at the end of the
    // value itself survive. A key that is not set prints nothing and gives an empty string, which
    // is what branch has to be for "odd".
    const auto gitSays = [&](const QString& key) {
        const QString value = QString::fromUtf8(repo.runGit({"config", "-f", ".gitmodules", "--get", key}).standardOutput);
        return value.endsWith(u'\n') ? value.chopped(1) : value;
    };
    QString status;
    const QStringList names{"core", "other", "lib#1", "odd", "blank"};
    for (const QString& name : names) status += "-" + sha + " " + gitSays("submodule." + name + ".path") + "\n";
    // With -z an entry ends in a NUL and a line feed parts the key from its value, so quotes,
    // blanks and "=" in a value arrive unescaped.
    const QString config =
        QString::fromUtf8(repo.runGit({"config", "-z", "-f", ".gitmodules", "--list"}).standardOutput);

    const auto details = GitParsers::parseSubmoduleDetails(status, config);

    ASSERT_EQ(details.size(), names.size());
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QString& name = names[index];
        const SubmoduleDetail& detail = details[index];
        EXPECT_EQ(detail.path, gitSays("submodule." + name + ".path")) << name.toStdString();
        EXPECT_EQ(detail.url, gitSays("submodule." + name + ".url")) << name.toStdString();
        EXPECT_EQ(detail.branch, gitSays("submodule." + name + ".branch")) << name.toStdString();
    }
    // The paths in the status text came from git too, so these literals pin down the unescaped
    // text independently of gitSays.
    EXPECT_EQ(details[2].path, "lib#1");
    EXPECT_EQ(details[3].path, "q\"x\\y\tz");
    EXPECT_EQ(details[4].path, " blank ");
}

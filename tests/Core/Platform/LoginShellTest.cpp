/*
 * Checks how the shell for a terminal is chosen from SHELL, how it is named when started, and
 * which variables it gets. The functions take the environment as an argument, so the tests need
 * not alter that of their own process.
 */
#include "Core/Platform/LoginShell.h"

#include <gtest/gtest.h>

#include <QFileInfo>

TEST(LoginShell, RunsTheNamedShellOnlyWhenItCanBeRun) {
    struct Case {
        const char* shell;
        bool isKept;
    };
    // A path is kept only if it is absolute and executable: /etc/passwd exists but cannot be run,
    // and "sh" is relative. Otherwise the fallback must be runnable itself.
    for (const Case& c : {Case{"/bin/sh", true}, Case{"/bin/no-such-shell", false}, Case{"/etc/passwd", false},
                          Case{"sh", false}, Case{"", false}}) {
        QProcessEnvironment environment;
        environment.insert("SHELL", c.shell);
        const QString program = LoginShell::program(environment);
        if (c.isKept) {
            EXPECT_EQ(program, c.shell);
        } else {
            EXPECT_NE(program, c.shell) << c.shell;
            EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(LoginShell::program(QProcessEnvironment())).isExecutable());
}

TEST(LoginShell, NamesTheLoginShellAfterItsFile) {
    // A leading dash in its own name tells a Unix shell to act as a login shell.
    EXPECT_EQ(LoginShell::loginName("/usr/local/bin/fish"), "-fish");
    EXPECT_EQ(LoginShell::loginName("/bin/bash"), "-bash");
}

TEST(LoginShell, SetsTheTerminalsVariablesAndKeepsTheUsersLanguage) {
    QProcessEnvironment inherited;
    inherited.insert("TERM", "dumb");
    inherited.insert("TERM_PROGRAM", "other");
    inherited.insert("PATH", "/usr/bin");
    const QStringList withoutLang = LoginShell::environment(inherited);
    for (const char* entry : {"TERM=xterm-256color", "COLORTERM=truecolor", "TERM_PROGRAM=KelvoGit", "LANG=C.UTF-8",
                              "PATH=/usr/bin"})
        EXPECT_TRUE(withoutLang.contains(entry)) << entry;
    // Three variables go in and five come out: TERM and TERM_PROGRAM are replaced, not repeated,
    // PATH passes through, and COLORTERM and LANG are added.
    EXPECT_EQ(withoutLang.size(), 5);

    inherited.insert("LANG", "fr_FR.UTF-8");
    EXPECT_TRUE(LoginShell::environment(inherited).contains("LANG=fr_FR.UTF-8"));
}

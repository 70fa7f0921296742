#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace TestEnvironment {
namespace {

QTemporaryDir& homeFolder() {
    static QTemporaryDir folder(QDir::tempPath() + "/kelvo-test-home-XXXXXX");
    return folder;
}

constexpr const char* gitConfig =
    "[user]\n"
    "\tname = Kelvo Tester\n"
    "\temail = tester@kelvo.test\n"
    "[init]\n"
    "\tdefaultBranch = main\n"
    "[commit]\n"
    "\tgpgsign = false\n"
    "[tag]\n"
    "\tgpgsign = false\n"
    "[core]\n"
    "\tautocrlf = false\n"
    "[protocol \"file\"]\n"
    "\tallow = always\n"
    "[advice]\n"
    "\tdetachedHead = false\n"
    // A commit, fetch or merge would otherwise start git's housekeeping in the background: processes the
    // tests never wait for, each costing as much as a command of their own.
    "[maintenance]\n"
    "\tauto = false\n"
    "[gc]\n"
    "\tauto = 0\n";

} // namespace

void isolate() {
    QTemporaryDir& home = homeFolder();
    if (!home.isValid()) throw std::runtime_error("cannot create a temporary home folder for the tests");

    QFile config(home.filePath(".gitconfig"));
    if (!config.open(QIODevice::WriteOnly) || config.write(gitConfig) < 0)
        throw std::runtime_error("cannot write the tests' git configuration");
    config.close();

    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_TERMINAL_PROMPT", "0");
    for (const char* name : {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_CONFIG_GLOBAL",
                             "GIT_CONFIG", "GIT_AUTHOR_NAME", "GIT_AUTHOR_EMAIL", "GIT_COMMITTER_NAME",
                             "GIT_COMMITTER_EMAIL", "GIT_ASKPASS", "SSH_ASKPASS", "EDITOR", "VISUAL",
                             "GIT_EDITOR", "GIT_SEQUENCE_EDITOR", "GIT_PAGER", "PAGER"})
        qunsetenv(name);
}

QString homeDirectory() { return homeFolder().path(); }

} // namespace TestEnvironment

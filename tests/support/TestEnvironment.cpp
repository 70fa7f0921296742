#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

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

// Fontconfig limited to the faces the test command installs (fonts-dejavu-core), with Debian's default
// rendering: a glyph's pixels decide whether a test finds it readable, and another face installed beside
// them (Noto Sans takes "sans-serif" the moment it is there) would ink the same text more thinly.
constexpr const char* fontConfiguration =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
    "<fontconfig>\n"
    "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
    "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
    "  <selectfont>\n"
    "    <rejectfont><glob>*</glob></rejectfont>\n"
    "    <acceptfont>\n"
    "      <glob>*/DejaVuSans.ttf</glob><glob>*/DejaVuSans-Bold.ttf</glob>\n"
    "      <glob>*/DejaVuSansMono.ttf</glob><glob>*/DejaVuSansMono-Bold.ttf</glob>\n"
    "      <glob>*/DejaVuSerif.ttf</glob><glob>*/DejaVuSerif-Bold.ttf</glob>\n"
    "    </acceptfont>\n"
    "  </selectfont>\n"
    "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
    "  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
    "  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
    "  <match target=\"font\">\n"
    "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
    "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
    "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
    "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
    "  </match>\n"
    "</fontconfig>\n";

void writeFile(const QString& path, const char* text, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
        throw std::runtime_error(std::string("cannot write the tests' ") + what);
}

} // namespace

void isolate() {
    QTemporaryDir& home = homeFolder();
    if (!home.isValid()) throw std::runtime_error("cannot create a temporary home folder for the tests");

    writeFile(home.filePath(".gitconfig"), gitConfig, "git configuration");
    writeFile(home.filePath("fonts.conf"), fontConfiguration, "font configuration");

    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    qputenv("FONTCONFIG_FILE", home.filePath("fonts.conf").toUtf8());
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

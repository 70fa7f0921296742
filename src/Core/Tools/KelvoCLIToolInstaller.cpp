/*
 * Writes, finds and removes the `kelvogit` launcher, with no record of an installation other than
 * the file on disk. The script builder puts the marker on the second line, and the file check
 * looks for it there before anything is replaced, reported as installed or deleted, so both ends
 * must change together. Installing walks the candidate locations in order, passes over folders it
 * cannot use and stops at the first successful write. Finding and removing walk the same list with
 * the same marker check.
 */
#include "Core/Tools/KelvoCLIToolInstaller.h"

#include "Core/Platform/BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

// The second line of every launcher we write; a file without it is not ours.
const QString markerLine = QStringLiteral("# KelvoGit CLI Launcher \u2014 installed by KelvoGit.app");

// Read permission goes with execute permission for group and others, because bash has to read a
// script in order to run it.
constexpr QFile::Permissions executablePermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                     QFile::ExeOther;

// `text` as one single-quoted shell word.
QString shellQuoted(QString text) {
    // A single-quoted word cannot contain a quote, so each one closes the word, adds an escaped
    // quote and opens the word again: it's becomes 'it'\''s'. Everything else, "$" and backslashes
    // included, is literal inside single quotes.
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// A regular file (not a link) whose second line is the marker.
bool isOurLauncher(const QString& path) {
    // isFile() follows links, so a link to a genuine launcher would pass that test alone;
    // isSymLink() has to be asked as well.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Drops the "#!" line. The limit keeps a large file without line breaks from being read whole.
    file.readLine(4096);
    // The marker holds a dash outside ASCII, hence the UTF-8 decoding; trimmed() takes off the
    // line break. A file of one line gives an empty string here and does not match.
    return QString::fromUtf8(file.readLine(4096)).trimmed() == markerLine;
}

// A user-local location passes untested because writeLauncher creates its folder. For any other,
// the parent folder is tested: /usr/local/bin for /usr/local/bin/kelvogit.
bool canUse(const KelvoCLIToolInstaller::Location& location) {
    if (location.isUserLocal) return true;
    const QFileInfo folder(QFileInfo(location.path).path());
    return folder.isDir() && folder.isWritable();
}

// Returns the problem as text for the user; nullopt means the launcher is in place.
std::optional<QString> writeLauncher(const QString& path, const QString& script) {
    const QFileInfo target(path);
    // exists() is false for a link whose target is gone, so isSymLink() is needed to catch a
    // dangling link before it is replaced.
    if (target.exists() || target.isSymLink()) {
        if (!isOurLauncher(path)) return QStringLiteral("%1 exists and is not a KelvoGit launcher; it was left as it is.").arg(path);
    }
    if (!QDir().mkpath(target.path())) return QStringLiteral("Could not create the folder %1.").arg(target.path());
    // The text goes to a temporary file that commit() renames over the target, so a failed write
    // leaves an earlier launcher whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // The result is not looked at here because QSaveFile remembers a write error and commit() then
    // fails.
    file.write(script.toUtf8());
    if (!file.commit()) return file.errorString();
    // Needed after the commit because a newly created file has no execute permission.
    if (!QFile::setPermissions(path, executablePermissions)) return QStringLiteral("Could not make %1 executable.").arg(path);
    return std::nullopt;
}

}  // namespace

namespace KelvoCLIToolInstaller {

// The order is the preference: install() ends at the first success, so the system folder is tried
// only when the user's own could not take the launcher.
QList<Location> preferredPaths() {
    return {{QDir::homePath() + QStringLiteral("/.local/bin/kelvogit"), /*isUserLocal*/ true},
            {QStringLiteral("/usr/local/bin/kelvogit"), /*isUserLocal*/ false}};
}

// Only the version and the binary's path vary, and both pass through shellQuoted, so spaces,
// quotes or "$" in them reach bash unchanged.
QString generateWrapperScript(const QString& version, const QString& applicationBinary) {
    // The marker must stay the second entry. Under `set -u` a bare $1 would abort when no argument
    // is given, hence "${1:-}" and "${1:-.}". A folder is opened itself, an existing file by its
    // folder: src/main.cpp in /home/u/repo gives /home/u/repo/src. A missing path is only made
    // absolute. The empty CDPATH keeps cd from searching elsewhere and printing what it found.
    // Encoding turns "/my repo" into "/my%20repo".
    const QStringList lines{
        QStringLiteral("#!/usr/bin/env bash"),
        markerLine,
        QStringLiteral("set -euo pipefail"),
        QString(),
        QStringLiteral("if [ \"${1:-}\" = \"--version\" ] || [ \"${1:-}\" = \"-v\" ]; then"),
        QStringLiteral("  echo %1").arg(shellQuoted(QStringLiteral("KelvoGit CLI ") + version)),
        QStringLiteral("  exit 0"),
        QStringLiteral("fi"),
        QString(),
        QStringLiteral("if [ \"${1:-}\" = \"--help\" ] || [ \"${1:-}\" = \"-h\" ]; then"),
        QStringLiteral("  echo \"Usage: kelvogit [path]\""),
        QStringLiteral("  echo \"Opens the given Git repository (or current directory) in KelvoGit.\""),
        QStringLiteral("  exit 0"),
        QStringLiteral("fi"),
        QString(),
        QStringLiteral("TARGET=\"${1:-.}\""),
        QStringLiteral("if [ -d \"$TARGET\" ]; then"),
        QStringLiteral("  ABS_PATH=\"$(CDPATH= cd -- \"$TARGET\" && pwd)\""),
        QStringLiteral("elif [ -e \"$TARGET\" ]; then"),
        QStringLiteral("  ABS_PATH=\"$(CDPATH= cd -- \"$(dirname -- \"$TARGET\")\" && pwd)\""),
        QStringLiteral("else"),
        QStringLiteral("  case \"$TARGET\" in /*) ABS_PATH=\"$TARGET\" ;; *) ABS_PATH=\"$PWD/$TARGET\" ;; esac"),
        QStringLiteral("fi"),
        QString(),
        // Percent-encoding byte by byte: letters, digits, "/", "_", ".", "~" and "-" stay.
        QStringLiteral("percent_encode() {"),
        QStringLiteral("  local LC_ALL=C"),
        QStringLiteral("  local text=\"$1\" encoded=\"\" char index"),
        QStringLiteral("  for (( index = 0; index < ${#text}; index++ )); do"),
        QStringLiteral("    char=\"${text:index:1}\""),
        QStringLiteral("    case \"$char\" in"),
        QStringLiteral("      [A-Za-z0-9/_.~-]) encoded+=\"$char\" ;;"),
        QStringLiteral("      *) printf -v char '%%%02X' \"'$char\"; encoded+=\"$char\" ;;"),
        QStringLiteral("    esac"),
        QStringLiteral("  done"),
        QStringLiteral("  printf '%s' \"$encoded\""),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("URL=\"kelvogit://open?path=$(percent_encode \"$ABS_PATH\")\""),
        QStringLiteral("APPLICATION=%1").arg(shellQuoted(applicationBinary)),
        QStringLiteral("if [ -x \"$APPLICATION\" ]; then"),
        // A session of its own, so closing the terminal does not close the application.
        QStringLiteral("  setsid -f \"$APPLICATION\" \"$URL\" </dev/null >/dev/null 2>&1"),
        QStringLiteral("else"),
        QStringLiteral("  xdg-open \"$URL\""),
        QStringLiteral("fi"),
    };
    return lines.join(u'\n');
}

QString generateWrapperScript() {
    // An empty or blank version falls back to 1.0.0, so --version has a number to print.
    const QString version = BuildInfo::shortVersion().trimmed();
    // applicationFilePath() needs a QCoreApplication to exist already.
    return generateWrapperScript(version.isEmpty() ? QStringLiteral("1.0.0") : version,
                                 QCoreApplication::applicationFilePath());
}

std::optional<QString> installedPath(const QList<Location>& locations) {
    for (const Location& location : locations) {
        // A launcher that lost its execute permission does not count as installed, though
        // uninstall() still removes it.
        if (isOurLauncher(location.path) && QFileInfo(location.path).isExecutable()) return location.path;
    }
    return std::nullopt;
}

InstallResult install(const QString& script, const QList<Location>& locations) {
    // Stays the answer when every location is passed over or the list is empty. A location that
    // was tried and failed replaces it, and a later failure replaces an earlier one.
    QString lastError = QStringLiteral("No writable bin directory found.");
    for (const Location& location : locations) {
        if (!canUse(location)) continue;
        if (const auto problem = writeLauncher(location.path, script)) {
            lastError = *problem;
            continue;
        }
        // Passing both values to one arg() call fills them in together, so a "%2" within the path
        // is not taken for a placeholder.
        return {.success = true,
                .path = location.path,
                .message = QStringLiteral("Installed `kelvogit` to %1. %2")
                               .arg(location.path, location.isUserLocal ? QStringLiteral("Ensure ~/.local/bin is in your $PATH.")
                                                                        : QStringLiteral("Run `kelvogit .` in any terminal!"))};
    }
    return {.success = false, .path = {}, .message = QStringLiteral("Failed to install CLI tool: ") + lastError};
}

InstallResult install() { return install(generateWrapperScript()); }

UninstallResult uninstall(const QList<Location>& locations) {
    QStringList removed;
    QStringList failed;
    for (const Location& location : locations) {
        // A file that is not ours is passed over without a word and appears in neither list.
        if (!isOurLauncher(location.path)) continue;
        (QFile::remove(location.path) ? removed : failed).append(location.path);
    }
    // A failure outranks a success: with one launcher removed and another stuck, the message names
    // only the stuck one while removedAny is still true.
    QString message;
    if (!failed.isEmpty())
        message = QStringLiteral("Could not remove %1.").arg(failed.join(QStringLiteral(", ")));
    else if (!removed.isEmpty())
        message = QStringLiteral("Removed `kelvogit` CLI helper.");
    else
        message = QStringLiteral("No `kelvogit` CLI helper was installed.");
    return {.removedAny = !removed.isEmpty(), .message = message};
}

}  // namespace KelvoCLIToolInstaller

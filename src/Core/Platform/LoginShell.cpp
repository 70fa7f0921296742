/*
 * Picks the first usable shell from the environment, the password database and a fixed fallback,
 * and builds the name and variables it is started with.
 */
#include "Core/Platform/LoginShell.h"

#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    // A relative path is refused because it would be resolved against the application's current
    // folder.
    return !path.isEmpty() && info.isAbsolute() && info.isFile() && info.isExecutable();
}

QString passwordDatabaseShell() {
    const passwd* entry = getpwuid(getuid());
    // getpwuid gives null for a user without an entry; the text is copied because later lookups
    // may overwrite it.
    return entry && entry->pw_shell ? QString::fromLocal8Bit(entry->pw_shell) : QString();
}

}  // namespace

namespace LoginShell {

QString program(const QProcessEnvironment& environment) {
    // An unset SHELL yields an empty string, which isExecutableFile rejects.
    for (const QString& candidate : {environment.value(QStringLiteral("SHELL")), passwordDatabaseShell()}) {
        if (isExecutableFile(candidate)) return candidate;
    }
    return QStringLiteral("/bin/sh");
}

QString loginName(const QString& program) { return u'-' + QFileInfo(program).fileName(); }

QStringList environment(QProcessEnvironment environment) {
    environment.insert(QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
    environment.insert(QStringLiteral("COLORTERM"), QStringLiteral("truecolor"));
    environment.insert(QStringLiteral("TERM_PROGRAM"), QStringLiteral("KelvoGit"));
    // A LANG that is present but empty is kept.
    if (!environment.contains(QStringLiteral("LANG"))) environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment.toStringList();
}

}  // namespace LoginShell

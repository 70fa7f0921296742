#include "Core/GitEngine/RepositoryActor.h"

#include "Core/GitEngine/FileSystemError.h"
#include "Core/GitEngine/RegularFile.h"
#include "Core/Models/StrictUTF8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hook is a script; a larger file is listed with no text rather than read whole.
constexpr qint64 hookMaxBytes = 1024 * 1024;
constexpr mode_t executeBits = S_IXUSR | S_IXGRP | S_IXOTH;
const QString sampleSuffix = QStringLiteral(".sample");

std::optional<struct stat> linkStatus(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status;
}

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw FileSystemError(path, QStringLiteral("%1 %2: %3")
                                    .arg(what, QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(errno))));
}

// The path of a hook file that can be changed: a regular file, never a symbolic link (a change would
// reach whatever it points at).
struct stat requireRegularHookFile(const QString& path) {
    const auto status = linkStatus(path);
    if (!status) fail(path, QStringLiteral("Cannot read"));
    if (!S_ISREG(status->st_mode))
        throw FileSystemError(path, QStringLiteral("%1 is not a regular file, so it is left as it is.")
                                        .arg(QFileInfo(path).fileName()));
    return *status;
}

void setMode(const QString& path, mode_t mode) {
    if (::chmod(QFile::encodeName(path).constData(), mode) != 0) fail(path, QStringLiteral("Cannot change"));
}

// The file names of `folder`, hidden ones included, in code-point order.
QStringList sortedEntries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::NoSort);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    return names;
}

// A listed hook: a file (or a link to one) with its text when it is a regular UTF-8 file of sane size. Any
// other hook is listed with the null text, never an empty one, so no editor shows it as an empty script
// and saves that over it.
std::optional<GitHookItem> hookAt(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) return std::nullopt;
    const auto bytes = readRegularFile(path, hookMaxBytes);
    const bool executable = info.permissions().testAnyFlags(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const std::optional<QString> text = bytes ? strictUTF8(*bytes, ByteOrderMark::keep) : std::nullopt;
    return GitHookItem{.path = path,
                       .isEnabled = executable,
                       .content = text ? (text->isNull() ? QStringLiteral("") : *text) : QString()};
}

}  // namespace

QString RepositoryActor::hooksDirectory() const {
    // Where git itself looks for hooks: core.hooksPath when set, else the hooks of the common directory.
    try {
        const QString path = git({"rev-parse", "--git-path", "hooks"}, {.isBackgroundRead = true}).stdout.trimmed();
        if (!path.isEmpty()) return QDir::cleanPath(QDir(m_repositoryURL).absoluteFilePath(path));
    } catch (const GitCLIError&) {
        // Git could not answer: its default place.
    }
    return QDir::cleanPath(resolveGitDirURL() + QStringLiteral("/hooks"));
}

QString RepositoryActor::huskyDirectory() const { return QDir::cleanPath(m_repositoryURL + QStringLiteral("/.husky")); }

QList<GitHookItem> RepositoryActor::loadGitHooks() const {
    QList<GitHookItem> hooks;
    const QString hooksFolder = hooksDirectory();
    for (const QString& name : sortedEntries(hooksFolder)) {
        auto hook = hookAt(hooksFolder + u'/' + name);
        if (!hook) continue;
        hook->name = name;
        hook->isSample = name.endsWith(sampleSuffix);
        hook->isEnabled = hook->isEnabled && !hook->isSample;
        hooks.append(*hook);
    }
    const QString husky = huskyDirectory();
    for (const QString& name : sortedEntries(husky)) {
        if (name.startsWith(u'.') || name == u"_") continue;
        auto hook = hookAt(husky + u'/' + name);
        if (!hook) continue;
        hook->name = QStringLiteral(".husky/") + name;
        hook->isHusky = true;
        hooks.append(*hook);
    }
    return hooks;
}

QString RepositoryActor::requireHookPath(const QString& path) const {
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.absolutePath());
    const QString name = info.fileName();
    if (!info.isAbsolute() || name.isEmpty() || name == u"." || name == u".." ||
        (folder != hooksDirectory() && folder != huskyDirectory()))
        throw FileSystemError(path, QStringLiteral("%1 is not a hook of this repository.").arg(path));
    return folder + u'/' + name;
}

void RepositoryActor::setHookEnabled(const QString& path, bool enabled) const {
    const QString source = requireHookPath(path);
    QString target = source;
    if (enabled && source.endsWith(sampleSuffix)) {
        // Enabling one of git's samples puts a working copy of it under the hook's own name.
        requireRegularHookFile(source);
        target.chop(sampleSuffix.size());
        if (!linkStatus(target) && !QFile::copy(source, target))
            throw FileSystemError(target, QStringLiteral("Cannot create %1.").arg(QFileInfo(target).fileName()));
    }
    const mode_t mode = requireRegularHookFile(target).st_mode & 07777;
    setMode(target, enabled ? mode | executeBits : mode & ~executeBits);
}

void RepositoryActor::saveHookScript(const QString& name, const QString& content, bool enabled) const {
    const QString hooksFolder = hooksDirectory();
    if (!QDir().mkpath(hooksFolder))
        throw FileSystemError(hooksFolder, QStringLiteral("Cannot create the hooks folder %1.").arg(hooksFolder));
    const bool isBareName = !name.contains(u'/') && !name.isEmpty() && name != u"." && name != u"..";
    if (!isBareName && !name.startsWith(u'/'))
        throw FileSystemError(name, QStringLiteral("%1 is not a hook name.").arg(name));
    const QString target = isBareName ? hooksFolder + u'/' + name : requireHookPath(name);
    if (linkStatus(target)) requireRegularHookFile(target);

    const QByteArray bytes = content.toUtf8();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError(target, QStringLiteral("%1 could not be written: %2")
                                          .arg(QFileInfo(target).fileName(), file.errorString()));
    setMode(target, enabled ? 0755 : 0644);
}

void RepositoryActor::deleteHook(const QString& path) const {
    const QString target = requireHookPath(path);
    // A symbolic link is removed itself, never what it points at.
    if (::unlink(QFile::encodeName(target).constData()) != 0) fail(target, QStringLiteral("Cannot delete"));
}

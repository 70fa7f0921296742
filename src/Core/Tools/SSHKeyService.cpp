#include "Core/Tools/SSHKeyService.h"

#include "Core/GitEngine/ChildProcess.h"
#include "Core/Models/StrictUTF8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>

#include <sys/stat.h>

namespace SSHKeyService {

namespace {

// A public key is one line; anything larger is not one.
constexpr qint64 publicKeyFileLimit = 64 * 1024;

// ssh reads these from ~/.ssh itself: a key generated under one of their names would replace it.
const QStringList sshOwnFiles{"config", "known_hosts", "authorized_keys", "environment", "rc"};

QString strictText(const QByteArray& bytes) { return strictUTF8(bytes).value_or(QString()); }

std::optional<QString> readPublicKeyText(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > publicKeyFileLimit) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return strictUTF8(file.read(publicKeyFileLimit));
}

// The type, the key data and the rest (the comment, spaces and all), split at single spaces; empty parts
// between consecutive spaces do not count.
QStringList publicKeyParts(const QString& text) {
    QStringList parts;
    qsizetype position = 0;
    while (position < text.size() && parts.size() < 2) {
        const qsizetype space = text.indexOf(u' ', position);
        const qsizetype end = space < 0 ? text.size() : space;
        if (end > position) parts.append(text.mid(position, end - position));
        position = end + 1;
    }
    while (position < text.size() && text.at(position) == u' ') ++position;
    if (position < text.size()) parts.append(text.mid(position));
    return parts;
}

// Any name is a key file name except a hidden one, one that reads as an option, and one with control
// characters (C0, DEL and C1), which no terminal or file list shows as they are: a terminal acts on some.
bool isSafeKeyFileName(const QString& name) {
    if (name.startsWith(u'.') || name.startsWith(u'-')) return false;
    return std::ranges::none_of(name, [](QChar c) { return c.category() == QChar::Other_Control; });
}

void createSSHFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return;
    if (!QDir().mkpath(QFileInfo(folder).path()))
        throw SSHKeyError(4, QStringLiteral("Could not create ") + QFileInfo(folder).path());
    // Only the owner may enter: ssh ignores keys in a folder others can read.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        throw SSHKeyError(4, QStringLiteral("Could not create ~/.ssh: ") + QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

SSHKeyError::SSHKeyError(int code, QString description)
    : m_code(code), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

QString sshFolderPath() { return QDir::homePath() + QStringLiteral("/.ssh"); }

ProcessResult runProcess(const QString& executable, const QStringList& arguments) {
    ChildProcess::Request request;
    request.program = executable;
    request.arguments = arguments;
    for (const QString& variable : QProcess::systemEnvironment()) request.environment.append(variable.toLocal8Bit());
    const auto outcome = ChildProcess::run(request);
    if (const auto* failed = std::get_if<ChildProcess::LaunchFailed>(&outcome))
        return ProcessResult{.exitCode = -1, .standardError = failed->description};
    const auto& finished = std::get<ChildProcess::Finished>(outcome);
    return ProcessResult{.exitCode = finished.exitStatus,
                         .standardOutput = strictText(finished.standardOutput),
                         .standardError = strictText(finished.standardError)};
}

QString computeFingerprint(const QString& publicKeyPath, const QString& keygenPath) {
    return runProcess(keygenPath, {QStringLiteral("-lf"), publicKeyPath}).standardOutput.trimmed();
}

QList<SSHKeyInfo> listKeys(const QString& keygenPath) {
    const QDir folder(sshFolderPath());
    QStringList names;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() > 4 && name.endsWith(QStringLiteral(".pub"))) names.append(name);
    }
    // Code-point order, as ls in the C locale shows them: "Zed" before "alpha".
    std::ranges::stable_sort(names, [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });

    QList<SSHKeyInfo> keys;
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        const auto text = readPublicKeyText(path);
        if (!text) continue;
        const QString content = text->trimmed();
        if (content.isEmpty()) continue;
        const QStringList parts = publicKeyParts(content);
        keys.append(SSHKeyInfo{.name = name.chopped(4),
                               .keyType = parts.value(0, QStringLiteral("ssh")),
                               .comment = parts.value(2),
                               .fingerprint = computeFingerprint(path, keygenPath),
                               .publicKeyPath = path,
                               .privateKeyPath = path.chopped(4),
                               .publicKeyContent = content});
    }
    return keys;
}

QString generateEd25519Key(const QString& fileName, const QString& comment, const QString& keygenPath) {
    const QString name = fileName.trimmed().replace(u'/', u'_');
    if (name.isEmpty()) throw SSHKeyError(1, QStringLiteral("Key file name cannot be empty."));
    if (!isSafeKeyFileName(name))
        throw SSHKeyError(3, QStringLiteral("Key file name cannot begin with \u201C.\u201D or \u201C-\u201D or hold "
                                            "control characters."));
    // The private key would be taken for the public key of another pair, and shown and copied as one.
    if (name.endsWith(QStringLiteral(".pub")))
        throw SSHKeyError(3, QStringLiteral("A key file name cannot end in \u201C.pub\u201D."));
    if (sshOwnFiles.contains(name))
        throw SSHKeyError(3, QStringLiteral("\u201C%1\u201D is one of ssh's own files in ~/.ssh.").arg(name));

    const QString folder = sshFolderPath();
    createSSHFolder(folder);
    const QString keyPath = folder + u'/' + name;
    const QString publicKeyPath = keyPath + QStringLiteral(".pub");
    // A lone public key would be overwritten without its private partner being asked about.
    for (const QString& path : {keyPath, publicKeyPath}) {
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            throw SSHKeyError(2, QStringLiteral("Key %1 already exists in ~/.ssh.").arg(name));
    }

    const ProcessResult result = runProcess(
        keygenPath, {"-t", "ed25519", "-C", comment, "-f", keyPath, "-N", QString()});
    if (result.exitCode != 0)
        throw SSHKeyError(result.exitCode, result.standardError.isEmpty() ? QStringLiteral("ssh-keygen failed.")
                                                                           : result.standardError);
    return publicKeyPath;
}

HostTestResult testSSHHost(const QString& host, const QString& sshPath) {
    const ProcessResult result =
        runProcess(sshPath, {"-T", "-o", "BatchMode=yes", "-o", "ConnectTimeout=5", "-o",
                             "StrictHostKeyChecking=accept-new", QStringLiteral("git@") + host});
    const QString text = (result.standardOutput + u'\n' + result.standardError).trimmed();
    const QString lowered = text.toLower();
    return HostTestResult{
        .ok = lowered.contains(QStringLiteral("successfully authenticated")) ||
              lowered.contains(QStringLiteral("welcome to gitlab")),
        .message = text.isEmpty() ? QStringLiteral("Exit code ") + QString::number(result.exitCode) : text};
}

}  // namespace SSHKeyService

#pragma once

#include "Core/Models/ToolModels.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

// The user's SSH keys in ~/.ssh and SSH logins to hosting services, through OpenSSH's own programs. Every
// function blocks until its programs have ended and keeps no state: the caller runs it off the main
// thread. Programs start with an argument vector (no shell), standard input from /dev/null and a session
// of their own, so ssh can never ask for anything on a terminal. The program paths are parameters so that
// tests can put a recording script in their place.
namespace SSHKeyService {

inline const QString defaultKeygenPath = QStringLiteral("/usr/bin/ssh-keygen");
inline const QString defaultSSHPath = QStringLiteral("/usr/bin/ssh");

struct ProcessResult {
    int exitCode = 0;  // -1 when the program could not be started
    QString standardOutput{};  // empty when not valid UTF-8
    QString standardError{};   // the reason when the program could not be started
};

struct HostTestResult {
    bool ok = false;
    QString message{};
};

// A refused or failed key creation: `code` 1 for an empty name, 2 for a key that exists, 3 for a name that
// is not safe as a key file name, 4 for a ~/.ssh that cannot be created, otherwise ssh-keygen's exit code.
class SSHKeyError final : public std::exception {
public:
    SSHKeyError(int code, QString description);

    int code() const { return m_code; }
    QString errorDescription() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_code;
    QString m_description;
    QByteArray m_what;
};

// ~/.ssh of the home folder ($HOME).
QString sshFolderPath();

// Runs `executable` with `arguments` to its end, without a time limit.
ProcessResult runProcess(const QString& executable, const QStringList& arguments);

// ssh-keygen's fingerprint line of a public key, trimmed; empty when it printed nothing.
QString computeFingerprint(const QString& publicKeyPath, const QString& keygenPath = defaultKeygenPath);

// Every readable, non-empty "*.pub" file of ~/.ssh, by file name in code-point order; none when the folder
// cannot be listed.
QList<SSHKeyInfo> listKeys(const QString& keygenPath = defaultKeygenPath);

// Creates an Ed25519 key pair without a passphrase and returns the public key's path. The name is trimmed
// and a "/" becomes "_"; any name is then taken except one starting with "." or "-", one holding control
// characters, one ending in ".pub" and ssh's own files. ~/.ssh is created 0700 when missing, and nothing
// is generated when the private or the public key file exists. Throws SSHKeyError.
QString generateEd25519Key(const QString& fileName, const QString& comment,
                           const QString& keygenPath = defaultKeygenPath);

// Tries an SSH login as "git" at `host` without prompting, giving up on connecting after 5 s and
// recording a host key seen for the first time. Hosting services refuse a shell but greet an
// authenticated user, so the greeting decides, not the exit status.
HostTestResult testSSHHost(const QString& host, const QString& sshPath = defaultSSHPath);

}  // namespace SSHKeyService

/*
 * Exercises key generation, key listing and the SSH host test against a temporary home folder. The
 * service finds ~/.ssh through HOME, which belongs to the whole process, so the fixture replaces
 * it before a test and puts it back afterwards. Key tests either let the service create the folder
 * or fill it with hand-written files, then compare the results with what is on disk. The host test
 * runs a small shell script in place of ssh, which records its arguments and answers with a chosen
 * output and exit status.
 */
#include "Core/Tools/SSHKeyService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Points HOME at a fresh folder for one test, so ~/.ssh is the test's own.
class SSHKeyServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the assertion that may end SetUp early: TearDown runs even then and writes
        // this value back.
        m_savedHome = qgetenv("HOME");
        ASSERT_TRUE(m_home.isValid());
        qputenv("HOME", m_home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("HOME", m_savedHome); }

    QString sshFolder() const { return m_home.path() + "/.ssh"; }

    void writeKeyFile(const QString& name, const QByteArray& content) const {
        // This creates ~/.ssh, so a test that wants the service to create the folder must not call
        // it first.
        QDir().mkpath(sshFolder());
        QFile file(sshFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static mode_t permissions(const QString& path) {
        // Zeroed, so that after a failed stat the function returns 0 and not a random mode.
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        // st_mode also carries the file type; the mask leaves the nine permission bits that can be
        // compared with values such as 0600.
        return status.st_mode & 0777;
    }

    // A stand-in for ssh that records its arguments, one a line, prints `output` and exits with `status`.
    QString recordingSSH(const QByteArray& output, int status) const {
        // The output goes through a file that the script prints with cat, so quotes in it, as in
        // "You've", need no escaping for the shell. The script sends it to standard error, so a
        // test passes only if the service reads that stream.
        QFile printed(m_home.path() + "/ssh-output");
        EXPECT_TRUE(printed.open(QIODevice::WriteOnly));
        printed.write(output);
        printed.close();
        const QString script = m_home.path() + "/fake-ssh";
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                   QFile::encodeName(recordedArgumentsPath()) + "\"\ncat \"" + QFile::encodeName(printed.fileName()) +
                   "\" >&2\nexit " + QByteArray::number(status) + "\n");
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return script;
    }
    QString recordedArgumentsPath() const { return m_home.path() + "/ssh-arguments"; }
    QStringList recordedArguments() const {
        // Each run of the script overwrites this file, so it holds the arguments of the latest run
        // only. Without any run the list is empty. The split drops the empty part after the last
        // newline, and would drop an empty argument as well.
        QFile file(recordedArgumentsPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    // Each TEST_F is a subclass and cannot reach these, so tests go through the helpers above.
    QTemporaryDir m_home;
    QByteArray m_savedHome;
};

}  // namespace

TEST_F(SSHKeyServiceTest, GeneratesAnEd25519PairInAPrivateFolderAndListsIt) {
    // The folder must be absent here, or the mode 0700 checked below would not show what the
    // service itself creates.
    ASSERT_FALSE(QFileInfo::exists(sshFolder()));
    EXPECT_TRUE(SSHKeyService::listKeys().isEmpty()) << "no folder, no keys";

    // The name is trimmed and its slash replaced, which gives `work_github`. The double space in
    // the comment must survive.
    const QString publicKey = SSHKeyService::generateEd25519Key("  work/github  ", "ada@example.com  two words");

    EXPECT_EQ(publicKey, sshFolder() + "/work_github.pub");
    EXPECT_EQ(permissions(sshFolder()), mode_t(0700));
    EXPECT_EQ(permissions(sshFolder() + "/work_github"), mode_t(0600));
    const QList<SSHKeyInfo> keys = SSHKeyService::listKeys();
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0].name, "work_github");
    EXPECT_EQ(keys[0].keyType, "ssh-ed25519");
    EXPECT_EQ(keys[0].comment, "ada@example.com  two words") << "the comment is kept whole";
    // An Ed25519 key has 256 bits, and the fingerprint starts with that size, followed by the hash
    // name.
    EXPECT_TRUE(keys[0].fingerprint.startsWith("256 SHA256:")) << keys[0].fingerprint.toStdString();
    EXPECT_EQ(keys[0].publicKeyPath, publicKey);
    EXPECT_EQ(keys[0].privateKeyPath, sshFolder() + "/work_github");
    EXPECT_TRUE(keys[0].publicKeyContent.startsWith("ssh-ed25519 "));
}

TEST_F(SSHKeyServiceTest, RefusesOnlyNamesThatAreUnsafeOrTaken) {
    // One name has only its public half on disk and the other only its private half; either is
    // enough to make the name taken.
    writeKeyFile("lonely.pub", "ssh-ed25519 AAAA lonely\n");
    writeKeyFile("taken", "private\n");
    // Code 1 stands for an empty name, 2 for a taken one and 3 for one that is not allowed.
    struct Case {
        QString name;
        int code;
        QString message;
    };
    const QString badName = "Key file name cannot begin with \u201C.\u201D or \u201C-\u201D or hold control characters.";
    // Three spaces count as empty because the name is trimmed first. The control characters
    // include DEL (0x7f) and the range from 0x80, not just those below the space. The zero
    // character is appended as a QChar, since a plain literal would end at it.
    for (const Case& c : {Case{"   ", 1, "Key file name cannot be empty."},
                          Case{"lonely", 2, "Key lonely already exists in ~/.ssh."},
                          Case{"taken", 2, "Key taken already exists in ~/.ssh."},
                          Case{"..", 3, badName},
                          Case{".hidden", 3, badName},
                          Case{"-option", 3, badName},
                          Case{"tab\there", 3, badName},
                          Case{"line\nbreak", 3, badName},
                          Case{QString("nul") + QChar(0) + "byte", 3, badName},
                          Case{"bell\x07", 3, badName},
                          Case{"delete\x7f", 3, badName},
                          Case{QString("next") + QChar(0x85) + "line", 3, badName},
                          Case{QString("csi") + QChar(0x9b) + "31m", 3, badName},
                          Case{QString("pad") + QChar(0x80), 3, badName},
                          Case{"work.pub", 3, "A key file name cannot end in \u201C.pub\u201D."},
                          Case{"config", 3, "\u201Cconfig\u201D is one of ssh's own files in ~/.ssh."},
                          Case{"authorized_keys", 3, "\u201Cauthorized_keys\u201D is one of ssh's own files in ~/.ssh."}}) {
        SCOPED_TRACE(c.name.toStdString());
        try {
            SSHKeyService::generateEd25519Key(c.name, "");
            // Reached only when no exception was thrown. The failure is not fatal, so the
            // remaining names are still tried.
            ADD_FAILURE() << "generated";
        } catch (const SSHKeyService::SSHKeyError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.errorDescription(), c.message);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(sshFolder() + "/lonely")) << "a lone public key gets no new private partner";
    QFile taken(sshFolder() + "/taken");
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "private\n");
}

TEST_F(SSHKeyServiceTest, AnyOtherNameIsTheKeyFileOnceSlashesBecomeUnderscores) {
    struct Case {
        QString name;
        QString file;
    };
    // Trimming comes before the replacement, so " team/ops/deploy " gives `team_ops_deploy`
    // without underscores at its ends. A period is refused only at the start of a name, so
    // "trailing." passes.
    for (const Case& c : {Case{"two words", "two words"},
                          Case{" team/ops/deploy ", "team_ops_deploy"},
                          Case{"cl\u00E9 de travail", "cl\u00E9 de travail"},
                          Case{"ada+work@github.com", "ada+work@github.com"},
                          Case{"v1.2~old", "v1.2~old"},
                          Case{"/leading", "_leading"},
                          Case{"trailing.", "trailing."}}) {
        SCOPED_TRACE(c.name.toStdString());
        QString publicKey;
        try {
            publicKey = SSHKeyService::generateEd25519Key(c.name, "");
        } catch (const SSHKeyService::SSHKeyError& error) {
            ADD_FAILURE() << "refused: " << error.errorDescription().toStdString();
            // Without a key there is no file to look at, so the loop goes on with the next name.
            continue;
        }
        EXPECT_EQ(publicKey, sshFolder() + "/" + c.file + ".pub");
        EXPECT_EQ(permissions(sshFolder() + "/" + c.file), mode_t(0600));
        QFile written(publicKey);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith("ssh-ed25519 "));
    }
    QStringList names;
    for (const SSHKeyInfo& key : SSHKeyService::listKeys()) names.append(key.name);
    // The seven cases give seven different file names in the same folder, so none may replace
    // another or be left out of the list.
    EXPECT_EQ(names.size(), 7) << names.join(", ").toStdString();
}

TEST_F(SSHKeyServiceTest, ListsReadablePublicKeysByCodePointWithTheirParts) {
    // Five files end in `.pub` or `.PUB`, and three of them are listed. `empty.pub` holds only
    // white space, and the suffix `.PUB` does not match. Several spaces may separate type, key and
    // comment, but those within the comment are kept.
    writeKeyFile("id_rsa.pub", "ssh-rsa AAAAB3 me@host\n");
    writeKeyFile("id_ed25519.pub", "ssh-ed25519  AAAAC3   a comment  with spaces\n");
    writeKeyFile("Zed.pub", "ssh-ed25519\n");
    writeKeyFile("empty.pub", "  \n");
    writeKeyFile("upper.PUB", "ssh-rsa AAAA upper\n");
    writeKeyFile("id_rsa", "private\n");

    const QList<SSHKeyInfo> keys = SSHKeyService::listKeys();
    QStringList names;
    for (const SSHKeyInfo& key : keys) names.append(key.name);
    // By code point "Z" (0x5A) comes before "i" (0x69), so `Zed` is first; an order that ignored
    // case would put it last.
    EXPECT_EQ(names, (QStringList{"Zed", "id_ed25519", "id_rsa"}));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0].keyType, "ssh-ed25519");
    EXPECT_EQ(keys[0].comment, "");
    EXPECT_EQ(keys[0].fingerprint, "") << "not a key ssh-keygen can read";
    EXPECT_EQ(keys[1].comment, "a comment  with spaces");
    EXPECT_EQ(keys[2].comment, "me@host");
    EXPECT_EQ(keys[2].publicKeyContent, "ssh-rsa AAAAB3 me@host");
}

TEST_F(SSHKeyServiceTest, TheHostTestRunsSSHInBatchModeAndTheGreetingDecides) {
    struct Case {
        QByteArray output;
        int status;
        bool ok;
        QString message;
    };
    // The exit status does not decide: GitHub's greeting comes with status 1 and still counts as
    // success. The capitals in it show that the wording is matched without regard to case. With no
    // output at all, the message is made from the exit status.
    for (const Case& c : {Case{"Hi ada! You've SUCCESSFULLY authenticated, but GitHub does not provide shell access.", 1,
                               true, "Hi ada! You've SUCCESSFULLY authenticated, but GitHub does not provide shell access."},
                          Case{"Welcome to GitLab, @ada!", 0, true, "Welcome to GitLab, @ada!"},
                          Case{"git@example.com: Permission denied (publickey).", 255, false,
                               "git@example.com: Permission denied (publickey)."},
                          Case{"", 255, false, "Exit code 255"}}) {
        SCOPED_TRACE(c.output.toStdString());
        const SSHKeyService::HostTestResult result =
            SSHKeyService::testSSHHost("example.com", recordingSSH(c.output, c.status));
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.message, c.message);
        // Batch mode keeps ssh from waiting for a password or a confirmation that nobody could
        // give here.
        EXPECT_EQ(recordedArguments(), (QStringList{"-T", "-o", "BatchMode=yes", "-o", "ConnectTimeout=5", "-o",
                                                    "StrictHostKeyChecking=accept-new", "git@example.com"}));
    }
    // ssh cannot even be started, so there is neither output nor an exit status of its own, yet
    // the result must still carry a message.
    const auto missing = SSHKeyService::testSSHHost("example.com", "/no/such/ssh");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.isEmpty());
}

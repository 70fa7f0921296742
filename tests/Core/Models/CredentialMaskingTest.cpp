#include <gtest/gtest.h>

#include "Core/Models/CredentialMasking.h"
#include "support/TempRepo.h"

#include <QHash>
#include <QRandomGenerator>

TEST(CredentialMasking, HidesTheUserInfoOfEveryURL) {
    struct Case {
        const char* text;
        const char* masked;
    };
    for (const Case& c : {
             Case{"https://user:token@host/x", "https://***@host/x"},
             Case{"https://token@host", "https://***@host"},
             Case{"To https://a:b@one.org/r and https://c@two.org", "To https://***@one.org/r and https://***@two.org"},
             Case{"https://us:p@ss@host/x", "https://***@host/x"},
             Case{"'https://u:p@host'", "'https://***@host'"},
             Case{"https://host/path@v1", "https://host/path@v1"},  // "@" after the authority is no user info
             Case{"git@github.com:owner/repo.git", "git@github.com:owner/repo.git"},
             Case{"ssh://git@host:22/r", "ssh://***@host:22/r"},
             Case{"https://@host", "https://@host"},
             Case{"no url here", "no url here"},
             Case{"://", "://"},
             Case{"", ""},
         }) {
        EXPECT_EQ(maskURLCredentials(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked)) << c.text;
    }
}

namespace {

// A URL with credentials as a person or a server could write it: the user and password hold any printable
// ASCII and any character of all planes, percent-encoded only where git would otherwise read the
// character as ending the part ("/", "?", "#", white space; ":" in the user; "%" itself).
struct GeneratedURL {
    QString scheme;
    QString user;      // as git decodes it
    QString password;  // as git decodes it
    QString hostAndPort;
    QString rest;      // path, query and fragment
    QString text;      // the whole URL as written

    QString masked() const { return scheme + QStringLiteral("://***@") + hostAndPort + rest; }
};

class URLGenerator {
public:
    explicit URLGenerator(quint32 seed) : m_random(seed) {}

    // `rawAtSigns`: a password may hold "@" as written, which git itself reads up to the first one.
    GeneratedURL next(bool rawAtSigns) {
        static const QStringList schemes{"http", "https", "ssh", "git", "ftp"};
        GeneratedURL url;
        url.scheme = schemes[pick(schemes.size())];
        url.user = secretText(1 + pick(12));
        url.password = secretText(6 + pick(20));
        url.hostAndPort = host();
        if (pick(2)) url.hostAndPort += u':' + QString::number(1 + pick(65535));
        if (pick(3)) url.rest += u'/' + plainText(pick(20));
        if (pick(3) == 0) url.rest += u'?' + plainText(pick(10));
        if (pick(4) == 0) url.rest += u'#' + plainText(pick(10));
        const QString endsUser = QStringLiteral(":@");
        const QString endsPassword = rawAtSigns ? QString() : QStringLiteral("@");
        url.text = url.scheme + QStringLiteral("://") + encoded(url.user, endsUser) + u':' + encoded(url.password, endsPassword) +
                   u'@' + url.hostAndPort + url.rest;
        return url;
    }

private:
    int pick(int count) { return int(m_random.bounded(count)); }

    QString secretText(int length) {
        QString text;
        while (text.size() < length) {
            if (pick(3)) {
                text += QChar(char16_t(0x20 + pick(0x7f - 0x20)));
                continue;
            }
            // Any scalar value beyond ASCII, every plane alike.
            char32_t codePoint = 0x80 + m_random.bounded(0x110000u - 0x80u);
            if (codePoint >= 0xd800 && codePoint <= 0xdfff) continue;
            text += QString::fromUcs4(&codePoint, 1);
        }
        return text;
    }

    // Printable ASCII without white space and ":", which could start a second URL.
    QString plainText(int length) {
        QString text;
        while (text.size() < length) {
            const QChar c(char16_t(0x21 + pick(0x7f - 0x21)));
            if (c != u':') text += c;
        }
        return text;
    }

    QString host() {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789-.\u00e9\u4e2d");
        QString name;
        for (int i = 0, length = 1 + pick(15); i < length; ++i) name += letters[pick(letters.size())];
        return name;
    }

    static QString encoded(const QString& text, const QString& alsoEncoded) {
        QString written;
        for (const char32_t codePoint : text.toUcs4()) {
            const QString character = QString::fromUcs4(&codePoint, 1);
            const bool ends = QStringLiteral("/?#% \t\n\v\f\r").contains(character) || alsoEncoded.contains(character);
            if (!ends) {
                written += character;
                continue;
            }
            for (const char byte : character.toUtf8())
                written += QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QChar(u'0')).toUpper();
        }
        return written;
    }

    QRandomGenerator m_random;
};

}  // namespace

// Whatever git reads as a user name or password is hidden, bare and in git's own messages, and everything
// after the user info (host, port, path, query, fragment) still shows as written.
TEST(CredentialMasking, HidesEveryUserInfoGitReadsAndKeepsTheRest) {
    const QStringList messages{
        "%1",
        "fatal: unable to access '%1/': Could not resolve host: example.com",
        "fatal: repository '%1' not found",
        "origin\t%1 (fetch)\norigin\t%1 (push)",
        "To %1\n ! [rejected]        main -> main (fetch first)",
        "remote: Invalid username or password.\nfatal: Authentication failed for \"%1\"",
        "<%1>",
    };
    URLGenerator generator(20261219);
    for (int i = 0; i < 3000; ++i) {
        const GeneratedURL url = generator.next(i % 2 == 0);
        const QString& message = messages[i % messages.size()];
        const QString masked = maskURLCredentials(message.arg(url.text));
        ASSERT_EQ(masked.toStdString(), message.arg(url.masked()).toStdString());
    }
}

// Git's own reading of generated URLs (`git credential fill`) takes exactly the user and password the
// mask hides, and the host it would connect to is the one left showing.
TEST(CredentialMasking, HidesTheSameUserInfoGitCredentialReads) {
    TempRepo folder(TempRepo::Kind::empty);
    URLGenerator generator(7);
    for (int i = 0; i < 60; ++i) {
        const GeneratedURL url = generator.next(false);
        const TempRepo::GitRun run = folder.runGit({"-c", "credential.helper=", "credential", "fill"},
                                                   ("url=" + url.text + "\n\n").toUtf8());
        ASSERT_EQ(run.exitCode, 0) << url.text.toStdString() << ": " << run.standardError.toStdString();
        QHash<QString, QString> read;
        for (const QString& line : QString::fromUtf8(run.standardOutput).split(u'\n', Qt::SkipEmptyParts))
            read.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        EXPECT_EQ(read.value("username").toStdString(), url.user.toStdString()) << url.text.toStdString();
        EXPECT_EQ(read.value("password").toStdString(), url.password.toStdString()) << url.text.toStdString();
        EXPECT_EQ(read.value("host").toStdString(), url.hostAndPort.toStdString()) << url.text.toStdString();
        EXPECT_EQ(maskURLCredentials(url.text).toStdString(), url.masked().toStdString());
    }
}

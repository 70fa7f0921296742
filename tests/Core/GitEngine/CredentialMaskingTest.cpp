#include <gtest/gtest.h>

#include "Core/GitEngine/CredentialMasking.h"

TEST(CredentialMasking, HidesTheUserInfoOfEveryURL) {
    struct Case { const char16_t* text; const char16_t* masked; };
    for (const Case& c : {
             Case{u"https://user:token@github.com/org/repo.git", u"https://***@github.com/org/repo.git"},
             Case{u"https://ghp_abc123@host", u"https://***@host"},
             Case{u"fatal: unable to access 'https://me:s3cr3t@host/r.git/': 403",
                  u"fatal: unable to access 'https://***@host/r.git/': 403"},
             Case{u"clone -- https://a:b@one.example/x https://c:d@two.example/y",
                  u"clone -- https://***@one.example/x https://***@two.example/y"},
             Case{u"https://user:p@ss@host:8443/path?q=a@b#frag@x", u"https://***@host:8443/path?q=a@b#frag@x"},
             Case{u"ssh://git@host:22/repo", u"ssh://***@host:22/repo"},
             Case{u"<https://u:t@host>", u"<https://***@host>"},
             Case{u"\"http://u:t@host\"", u"\"http://***@host\""},
             Case{u"https://u:t@host\nnext line", u"https://***@host\nnext line"},
             Case{u"https://***@host", u"https://***@host"},  // masking twice changes nothing
             // Left alone: no user-info, no scheme, or an "@" only after the authority.
             Case{u"https://github.com/org/repo.git", u"https://github.com/org/repo.git"},
             Case{u"git@github.com:org/repo.git", u"git@github.com:org/repo.git"},
             Case{u"https://host/users/@me", u"https://host/users/@me"},
             Case{u"://user:token@host", u"://user:token@host"},
             Case{u"mail me@example.com", u"mail me@example.com"},
             Case{u"", u""},
         }) {
        EXPECT_EQ(CredentialMasking::maskURLCredentials(QString::fromUtf16(c.text)), QString::fromUtf16(c.masked))
            << QString::fromUtf16(c.text).toStdString();
    }
}

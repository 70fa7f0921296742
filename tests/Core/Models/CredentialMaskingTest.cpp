#include <gtest/gtest.h>

#include "Core/Models/CredentialMasking.h"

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

/*
 * Checks how RepositoryActor reads the git identity that applies to a repository and how it writes
 * a GitIdentityProfile into the repository's own configuration. Reading goes through all
 * configuration levels, while the results of writing are read back with --local, so that a global
 * value cannot hide a missing write. A profile with a signing key also switches commit signing on.
 * The list of saved keys passed along with a profile decides whether signing settings already
 * present may be removed: only a key in that list counts as written by a profile.
 */
#include "Core/GitEngine/RepositoryActor.h"

#include "WorkingCopyActorTesting.h"

#include "Core/GitEngine/GitActivityLog.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

TEST(RepositoryActorIdentity, ReadsTheEffectiveValuesTrimmedAndEmptyWhereUnset) {
    TempRepo repo;
    // Removes the repository's own name, so that only the global one is left to be found.
    repo.git({"config", "--unset", "user.name"});
    repo.git({"config", "--local", "user.email", "dev@example.com"});
    repo.git({"config", "--local", "gpg.format", "ssh"});
    const RepoGitIdentity identity = actorFor(repo).readRepoIdentity();
    // The name falls back to the test configuration's global value; the signing key is set nowhere.
    EXPECT_EQ(identity.userName, "Kelvo Tester");
    EXPECT_EQ(identity.userEmail, "dev@example.com");
    EXPECT_EQ(identity.signingKey, "");
    EXPECT_EQ(identity.gpgFormat, "ssh");
    // Reading without a usable git gives the empty identity, whereas applyRepoIdentity throws in
    // the same situation, as a later test checks.
    EXPECT_EQ(actorWithoutGit(repo).readRepoIdentity(), RepoGitIdentity::empty());
}

TEST(RepositoryActorIdentity, ReadsTheValueGitUsesWhereAKeyIsWrittenOddly) {
    TempRepo repo;
    // A second value of a key wins, as it does for git; a key without "=" reads as empty; names are
    // case-insensitive; a quoted value may hold a line break.
    repo.git({"config", "--local", "--add", "user.email", "second@example.com"});
    QFile config(repo.filePath(".git/config"));
    ASSERT_TRUE(config.open(QIODevice::Append));
    // Appended as raw text to get forms that "git config" would not write itself. The file
    // receives a backslash and an "n" inside the quotes, which git reads as a line break. The
    // second user section adds to the first, so its later Name wins, and the space after "ssh" is
    // dropped.
    config.write("[User]\n\tName = \"Ada\\nLovelace\"\n\tsigningKey\n[GPG]\n\tformat = ssh \n");
    config.close();
    const RepoGitIdentity identity = actorFor(repo).readRepoIdentity();
    EXPECT_EQ(identity.userName, "Ada\nLovelace");
    EXPECT_EQ(identity.userEmail, "second@example.com");
    EXPECT_EQ(identity.signingKey, "");
    EXPECT_EQ(identity.gpgFormat, "ssh");
}

TEST(RepositoryActorIdentity, KeysSetNowhereShowInTheActivityLogWithGitsOwnExit) {
    TempRepo repo;
    // Delivers events still queued from the setup, so that none of them can add to the log after
    // it is cleared.
    QCoreApplication::sendPostedEvents();
    GitActivityLog::shared().clear();
    const RepositoryActor actor = actorFor(repo);
    EXPECT_EQ(actor.readRepoIdentity().signingKey, "");
    actor.applyRepoIdentity({.label = "Work", .userName = "Ada", .userEmail = "ada@work.example"});
    // Signing set by a profile without a format, then a profile without a key: removing the format that was
    // never set exits non-zero too, which the profile accepts.
    actor.applyRepoIdentity({.label = "Signed", .userName = "Ada", .userEmail = "ada@work.example", .signingKey = "KEY"});
    actor.applyRepoIdentity({.label = "Work", .userName = "Ada", .userEmail = "ada@work.example"}, {"KEY"});
    // "git config" exits with a non-zero code for a key that is not set, so this shows that the
    // signing key is gone.
    EXPECT_NE(repo.runGit({"config", "--local", "user.signingkey"}).exitCode, 0);
    // No event loop runs in this test, so what the calls above have queued must be delivered by
    // hand before the entries are read.
    QCoreApplication::sendPostedEvents();

    int configRuns = 0;
    int acceptedNonZeroExits = 0;
    for (const GitCommandLogEntry& entry : GitActivityLog::shared().entries()) {
        if (!entry.command.startsWith("git config")) continue;
        ++configRuns;
        if (entry.exitCode != 0) ++acceptedNonZeroExits;
        // An exit that the actor accepts must still be logged as it was: an entry counts as
        // succeeded only with exit code 0.
        EXPECT_EQ(entry.succeeded(), entry.exitCode == 0) << entry.command.toStdString() << " exited " << entry.exitCode;
    }
    // Lower bounds, so the test does not depend on the exact number of git runs that a read or a
    // write takes.
    EXPECT_GE(configRuns, 15);
    EXPECT_GE(acceptedNonZeroExits, 1) << "the console shows these as failed, as git reported them";
    // The log is shared by the whole process, so the entries are removed before other tests run.
    GitActivityLog::shared().clear();
}

TEST(RepositoryActorIdentity, WritesTheProfileAndSigningOnlyWithAKey) {
    TempRepo repo;
    repo.git({"config", "--local", "user.signingkey", "OLDKEY"});
    const RepositoryActor actor = actorFor(repo);

    // The name begins with a dash to show that it is passed as a value and not taken for an
    // option. The key is only spaces, which counts as no key, and no saved keys are given, so
    // OLDKEY is not a profile's to remove.
    actor.applyRepoIdentity({.label = "Work", .userName = "-Ada", .userEmail = "ada@work.example", .signingKey = "  "});
    EXPECT_EQ(repo.git({"config", "--local", "user.name"}), "-Ada");
    EXPECT_EQ(repo.git({"config", "--local", "user.email"}), "ada@work.example");
    EXPECT_EQ(repo.git({"config", "--local", "user.signingkey"}), "OLDKEY") << "a blank key leaves signing alone";
    EXPECT_NE(repo.runGit({"config", "--local", "commit.gpgsign"}).exitCode, 0);

    actor.applyRepoIdentity({.label = "Work", .userName = "Ada", .userEmail = "ada@work.example",
                             .signingKey = "~/.ssh/id_ed25519.pub", .gpgFormat = "ssh"});
    // The path is stored as typed; "~" is not expanded on writing.
    EXPECT_EQ(repo.git({"config", "--local", "user.signingkey"}), "~/.ssh/id_ed25519.pub");
    EXPECT_EQ(repo.git({"config", "--local", "gpg.format"}), "ssh");
    EXPECT_EQ(repo.git({"config", "--local", "commit.gpgsign"}), "true");

    EXPECT_THROW(actorWithoutGit(repo).applyRepoIdentity({.userName = "x"}), GitCLIError);
}

namespace {

// Takes the list by value, so the caller's list keeps its order. Sorting both sides makes the
// order in which settings were written irrelevant.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Those of `keys` that the repository's own configuration holds, as sorted "key=value" lines.
QStringList localSettings(const TempRepo& repo, const QStringList& keys) {
    // The key is the text before the first "=", so a value may contain that sign itself. Git
    // prints these names in lower case, so `keys` has to be in lower case too.
    QStringList settings;
    for (const QString& line : repo.git({"config", "--local", "--list"}).split(u'\n')) {
        if (keys.contains(line.section(u'=', 0, 0))) settings.append(line);
    }
    return sorted(settings);
}

const QStringList identityKeys{"user.name", "user.email", "user.signingkey", "gpg.format", "commit.gpgsign"};

}  // namespace

TEST(RepositoryActorIdentity, WritesTwoFourOrFiveSettingsAsTheProfileHasThem) {
    struct Case {
        const char* what;
        GitIdentityProfile profile;
        QStringList settings;
    };
    // Without a key the format is ignored and two settings are written. A key adds itself and
    // commit.gpgsign, which makes four, and a format given with it makes five.
    const QList<Case> cases{
        {"no key", {.userName = "Ada", .userEmail = "ada@example.com", .gpgFormat = "ssh"},
         {"user.name=Ada", "user.email=ada@example.com"}},
        {"a key without a format",
         {.userName = "Ada", .userEmail = "ada@example.com", .signingKey = "ABC123"},
         {"user.name=Ada", "user.email=ada@example.com", "user.signingkey=ABC123", "commit.gpgsign=true"}},
        {"a key and its format",
         {.userName = "Ada", .userEmail = "ada@example.com", .signingKey = "/k.pub", .gpgFormat = "ssh"},
         {"user.name=Ada", "user.email=ada@example.com", "user.signingkey=/k.pub", "gpg.format=ssh",
          "commit.gpgsign=true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRepo repo;
        // Removes the values that the new repository already has, so the ones found afterwards
        // were written by the actor.
        for (const char* key : {"user.name", "user.email"}) repo.git({"config", "--local", "--unset", key});
        actorFor(repo).applyRepoIdentity(c.profile);
        EXPECT_EQ(localSettings(repo, identityKeys), sorted(c.settings));
    }
}

TEST(RepositoryActorIdentity, AProfileReplacesTheSigningAnEarlierProfileWroteButNotTheUsersOwn) {
    const GitIdentityProfile signing{.userName = "Ada", .userEmail = "ada@work.example", .signingKey = "/work.pub",
                                     .gpgFormat = "ssh"};
    const GitIdentityProfile keyless{.userName = "Ada", .userEmail = "ada@home.example"};
    const GitIdentityProfile formatless{.userName = "Ada", .userEmail = "ada@gpg.example", .signingKey = "GPGKEY"};
    // Holds the keys of both signing profiles, so either one is recognised as a profile's key when
    // the next profile is applied.
    const QStringList savedKeys{"/work.pub", "GPGKEY"};
    const QStringList signingKeys{"user.signingkey", "gpg.format", "commit.gpgsign"};

    TempRepo repo;
    const RepositoryActor actor = actorFor(repo);
    actor.applyRepoIdentity(signing, savedKeys);
    actor.applyRepoIdentity(keyless, savedKeys);
    // The first profile wrote all three settings. The second has no key and finds "/work.pub"
    // among the saved ones, so it removes all three and still writes its own name and address.
    EXPECT_EQ(localSettings(repo, signingKeys), QStringList{}) << "the work key no longer signs home commits";
    EXPECT_EQ(repo.git({"config", "--local", "user.email"}), "ada@home.example");
    actor.applyRepoIdentity(keyless, savedKeys);  // nothing left to unset is no failure

    actor.applyRepoIdentity(signing, savedKeys);
    // Going from one signing profile to another replaces the key and keeps signing on, but "ssh"
    // must not stay behind, because this profile names no format.
    actor.applyRepoIdentity(formatless, savedKeys);
    EXPECT_EQ(localSettings(repo, signingKeys), sorted({"user.signingkey=GPGKEY", "commit.gpgsign=true"}))
        << "the ssh format of the work key is gone";

    // A key the user set by hand is no profile's: it stays, with its format and switch.
    repo.git({"config", "--local", "user.signingkey", "HANDMADE"});
    // The switch commit.gpgsign=true is still set from the profile before. HANDMADE is not among
    // the saved keys, so applying a profile without a key leaves all three settings in place.
    repo.git({"config", "--local", "gpg.format", "openpgp"});
    actor.applyRepoIdentity(keyless, savedKeys);
    EXPECT_EQ(localSettings(repo, signingKeys),
              sorted({"user.signingkey=HANDMADE", "commit.gpgsign=true", "gpg.format=openpgp"}));
}

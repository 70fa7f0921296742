#include <gtest/gtest.h>

#include "Core/GitEngine/GitActivityLog.h"
#include "Core/GitEngine/GitCLIExecutor.h"
#include "support/ConflictingBranches.h"
#include "support/TempRepo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <thread>

namespace {

// A stand-in for git: a shell script that records its argument vector, environment, working folder,
// standard input and session, then runs `extraScript` (which may use "$record", the record folder).
class FullRecordingGit {
public:
    explicit FullRecordingGit(const QByteArray& extraScript = {}) {
        const QByteArray script = "#!/bin/sh\n"
                                  "record='" + QFile::encodeName(m_folder.path()) + "'\n"
                                  "printf '%s\\0' \"$@\" > \"$record/argv\"\n"
                                  "/usr/bin/env -0 > \"$record/env\"\n"
                                  "pwd -P > \"$record/pwd\"\n"
                                  "/usr/bin/readlink /proc/$$/fd/0 > \"$record/stdin\"\n"
                                  "read -r stat < /proc/$$/stat; printf '%s\\n' \"$stat\" > \"$record/stat\"\n" +
                                  extraScript;
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) throw std::runtime_error("script");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return m_folder.filePath("git"); }
    QByteArray recorded(const QString& name) const {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList arguments() const {
        QStringList arguments;
        for (const QByteArray& argument : recorded("argv").split('\0')) arguments.append(QString::fromUtf8(argument));
        arguments.removeLast();  // after the last terminator
        return arguments;
    }
    QHash<QString, QString> environment() const {
        QHash<QString, QString> environment;
        for (const QByteArray& entry : recorded("env").split('\0')) {
            const qsizetype equals = entry.indexOf('=');
            if (equals > 0) environment.insert(QString::fromUtf8(entry.left(equals)), QString::fromUtf8(entry.mid(equals + 1)));
        }
        return environment;
    }
    QString workingFolder() const { return QString::fromUtf8(recorded("pwd")).trimmed(); }
    QString standardInput() const { return QString::fromUtf8(recorded("stdin")).trimmed(); }
    // The fields of /proc/<pid>/stat after the command name: state, parent, group, session, terminal.
    QList<QByteArray> processStatus() const {
        const QByteArray stat = recorded("stat");
        return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    }
    QByteArray processID() const { return recorded("stat").split(' ').value(0); }

private:
    QTemporaryDir m_folder;
};

// Sets (or, with no value, removes) one variable of this process's environment for a scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        set(value);
    }
    ~ScopedVariable() { set(m_previous); }

private:
    void set(const std::optional<QByteArray>& value) {
        if (value) qputenv(m_name, *value);
        else qunsetenv(m_name);
    }
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

template <typename Run>
GitCLIError errorOf(Run run) {
    try {
        run();
    } catch (const GitCLIError& error) {
        return error;
    }
    ADD_FAILURE() << "the run did not fail";
    return GitCLIError::notAGitRepository({});
}

// Runs hand their log entries to the main thread with a queued call; this delivers them.
void deliverPostedEntries() { QCoreApplication::sendPostedEvents(); }

QStringList loggedCommands() {
    QStringList commands;
    for (const GitCommandLogEntry& entry : GitActivityLog::shared().entries()) commands.append(entry.command);
    return commands;
}

class GitCLIExecutorTest : public testing::Test {
protected:
    void SetUp() override {
        deliverPostedEntries();
        GitActivityLog::shared().clear();
    }
    GitCLIExecutor git{GitCLIExecutor::resolveGitPath()};
};

constexpr const char* searchPath = "/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin";

} // namespace

TEST_F(GitCLIExecutorTest, PassesTheArgumentVectorExactlyWithoutAShell) {
    const QStringList arguments{"log", "--format=%H %s", "two words", "", "$HOME", "`id`", "; rm -rf /", "'single'",
                                "\"double\"", "line\nbreak", QString::fromUtf16(u"\u00fcn\u00efc\u00f8de"), "*",
                                "--", "-x"};
    FullRecordingGit fake;
    TempRepo folder(TempRepo::Kind::empty);
    GitCLIExecutor(fake.path()).run(arguments, folder.path());

    EXPECT_EQ(fake.arguments(), arguments);
    EXPECT_EQ(fake.workingFolder(), QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_EQ(fake.standardInput(), "/dev/null");
    // A session of its own, with no controlling terminal: ssh and gpg cannot prompt on one.
    const QList<QByteArray> status = fake.processStatus();
    ASSERT_GE(status.size(), 5);
    EXPECT_EQ(status[3], fake.processID());
    EXPECT_EQ(status[4], "0");
}

TEST_F(GitCLIExecutorTest, PinsTheEnvironment) {
    ScopedVariable gitDir("GIT_DIR", "/elsewhere/.git");
    ScopedVariable workTree("GIT_WORK_TREE", "/elsewhere");
    ScopedVariable indexFile("GIT_INDEX_FILE", "/elsewhere/.git/index");
    ScopedVariable language("LC_ALL", "de_DE.UTF-8");
    ScopedVariable inherited("KELVO_INHERITED", "kept");
    FullRecordingGit fake;
    const GitCLIExecutor executor(fake.path());

    {
        ScopedVariable path("PATH", "/custom/bin:/usr/bin");
        executor.run({"status"});
        const auto environment = fake.environment();
        EXPECT_EQ(environment.value("PATH"), QString(searchPath) + ":/custom/bin:/usr/bin");
        EXPECT_EQ(environment.value("GIT_TERMINAL_PROMPT"), "0");
        EXPECT_EQ(environment.value("LC_ALL"), "C.UTF-8");
        EXPECT_EQ(environment.value("KELVO_INHERITED"), "kept");
        for (const char* stripped : {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_OPTIONAL_LOCKS"})
            EXPECT_FALSE(environment.contains(stripped)) << stripped;
    }
    for (const std::optional<QByteArray>& path : {std::optional<QByteArray>(""), std::optional<QByteArray>()}) {
        ScopedVariable emptyOrAbsent("PATH", path);
        executor.run({"status"});
        EXPECT_EQ(fake.environment().value("PATH"), searchPath);
    }

    executor.run({"status"}, std::nullopt, {.extraEnvironment = {{"LC_ALL", "C"}, {"PATH", "/only"}, {"GIT_SSH_COMMAND", "ssh -i key"}}});
    EXPECT_EQ(fake.environment().value("LC_ALL"), "C");
    EXPECT_EQ(fake.environment().value("PATH"), "/only");
    EXPECT_EQ(fake.environment().value("GIT_SSH_COMMAND"), "ssh -i key");

    executor.run({"status"}, std::nullopt, {.isBackgroundRead = true});
    EXPECT_EQ(fake.environment().value("GIT_OPTIONAL_LOCKS"), "0");

    EXPECT_EQ(executor.runRawData({"show", "HEAD:a.png"}), QByteArray());
    EXPECT_EQ(fake.environment().value("GIT_TERMINAL_PROMPT"), "0");
    EXPECT_FALSE(fake.environment().contains("GIT_DIR"));
}

TEST_F(GitCLIExecutorTest, ReportsALaunchFailureWithTheWholeCommandAndLogsNothing) {
    const QStringList arguments{"push", "--force-with-lease", "--set-upstream", "origin", "main", "--tags", "--verbose", "--progress"};
    const GitCLIError missing = errorOf([&] { GitCLIExecutor("/nonexistent/bin/git").run(arguments); });
    EXPECT_EQ(missing.kind(), GitCLIError::Kind::launchFailed);
    EXPECT_EQ(missing.command(), "git " + arguments.join(' '));
    EXPECT_TRUE(missing.errorDescription().startsWith("Failed to launch git: "));
    EXPECT_GT(missing.underlying().size(), 0);
    EXPECT_STREQ(missing.what(), missing.errorDescription().toUtf8().constData());

    // A folder that is not there is said to be missing, whichever way git is run, and git is not started.
    for (const auto& runIn : std::initializer_list<std::function<void(const QString&)>>{
             [&](const QString& folder) { git.run({"status"}, folder); },
             [&](const QString& folder) { git.runStreaming({"fetch", "--all"}, folder, [](const QString&) {}); }}) {
        const GitCLIError gone = errorOf([&] { runIn("/nonexistent/folder"); });
        EXPECT_EQ(gone.kind(), GitCLIError::Kind::invalidArgument);
        EXPECT_EQ(gone.errorDescription(), "The folder is missing: nothing is at /nonexistent/folder.");
    }
    EXPECT_EQ(GitCLIExecutor("/nonexistent/bin/git").runRawData({"show", "HEAD:a"}), std::nullopt);

    deliverPostedEntries();
    EXPECT_TRUE(GitActivityLog::shared().entries().isEmpty());
}

TEST_F(GitCLIExecutorTest, ReturnsGitsOutputOrFailsWithItsMessage) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "first");

    const GitCLIResult head = git.run({"rev-parse", "HEAD"}, repo.path());
    EXPECT_EQ(head, (GitCLIResult{repo.head() + "\n", "", 0}));

    const QStringList badRevision{"rev-parse", "--verify", "--end-of-options", "no-such-branch"};
    const GitCLIError error = errorOf([&] { git.run(badRevision, repo.path()); });
    EXPECT_EQ(error.kind(), GitCLIError::Kind::nonZeroExit);
    EXPECT_EQ(error.exitCode(), 128);
    EXPECT_EQ(error.command(), "git " + badRevision.join(' '));
    EXPECT_EQ(error.standardError(), "fatal: Needed a single revision\n");
    EXPECT_EQ(error.errorDescription(), "fatal: Needed a single revision");

    const GitCLIResult allowed = git.run(badRevision, repo.path(), {.allowNonZeroExit = true});
    EXPECT_EQ(allowed.exitCode, 128);
    EXPECT_EQ(allowed.stderr, "fatal: Needed a single revision\n");

    repo.writeFile("a.txt", "two\n");
    const GitCLIError silent = errorOf([&] { git.run({"diff", "--quiet"}, repo.path()); });
    EXPECT_EQ(silent.exitCode(), 1);
    EXPECT_EQ(silent.errorDescription(), "Git command failed.");
}

TEST_F(GitCLIExecutorTest, AFailureGitTellsOnlyOnStandardOutputCarriesThatText) {
    struct Case {
        const char* what;
        QStringList arguments;
        QString gitSays;
    };
    const QList<Case> cases{
        {"a merge that stops on conflicts", {"merge", "other"}, "Merge conflict in shared.txt"},
        {"a commit with nothing staged", {"commit", "-m", "Nothing"}, "nothing to commit"},
    };
    for (const Case& c : cases) {
        TempRepo repo;
        makeConflictingBranches(repo);
        const GitCLIError error = errorOf([&] { git.run(c.arguments, repo.path()); });
        EXPECT_TRUE(error.errorDescription().contains(c.gitSays)) << c.what << ": " << error.errorDescription().toStdString();
    }
}

TEST_F(GitCLIExecutorTest, FeedsStandardInputWhileDrainingOutput) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "first");
    repo.git({"gc", "--quiet"});  // git looks packed objects up quickly, loose ones slowly

    EXPECT_EQ(git.run({"hash-object", "--stdin"}, repo.path(), {.standardInput = "hello\n"}).stdout,
              "ce013625030ba8dba906f756967f9e9ca394464a\n");

    // Megabytes each way: git answers while we are still writing, so writing everything first
    // would leave both processes waiting on full pipes.
    constexpr int requests = 100000;
    const QString request = repo.head() + "\n";
    QByteArray input;
    for (int index = 0; index < requests; ++index) input += request.toUtf8();
    const GitCLIResult answers = git.run({"cat-file", "--batch-check"}, repo.path(), {.standardInput = input});
    EXPECT_EQ(answers.stdout.count('\n'), requests);
    EXPECT_TRUE(answers.stdout.startsWith(repo.head() + " commit "));

    // Input that git never reads: writing it fails once git has gone, and must not end this process.
    EXPECT_EQ(git.run({"rev-parse", "HEAD"}, repo.path(), {.standardInput = QByteArray(8'000'000, 'x')}).stdout,
              repo.head() + "\n");
}

TEST_F(GitCLIExecutorTest, DrainsMegabytesOnBothStreams) {
    TempRepo repo;
    const QString noise = "alias.noise=!head -c 5000000 /dev/zero | tr '\\000' e >&2;"
                          " head -c 6000000 /dev/zero | tr '\\000' o";
    const GitCLIResult result = git.run({"-c", noise, "noise"}, repo.path());
    EXPECT_EQ(result.stderr, QString(5000000, u'e'));
    EXPECT_EQ(result.stdout, QString(6000000, u'o'));
}

TEST_F(GitCLIExecutorTest, DecodesInvalidUTF8WithReplacementAndReadsRawBytesExactly) {
    TempRepo repo;
    const QByteArray latin1 = "caf\xe9 \xff\n";
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    repo.writeFile("latin1.txt", latin1);
    repo.writeFile("image.png", png);
    repo.stageAll();
    repo.commit("binary");

    EXPECT_EQ(git.run({"show", "HEAD:latin1.txt"}, repo.path()).stdout, QString::fromUtf8("caf\xef\xbf\xbd \xef\xbf\xbd\n"));
    EXPECT_EQ(git.runRawData({"show", "HEAD:image.png"}, repo.path()), png);
    EXPECT_EQ(git.runRawData({"show", "HEAD:no-such-file.png"}, repo.path()), std::nullopt);

    // A bounded read gets the bytes up to the bound, and stops git beyond it.
    struct Case {
        qsizetype maxBytes;
        std::optional<QByteArray> bytes;
        bool isTooLarge;
    };
    for (const Case& c : {Case{png.size(), png, false}, Case{png.size() - 1, std::nullopt, true}}) {
        const auto read = git.runBoundedRawData({"show", "HEAD:image.png"}, repo.path(), c.maxBytes);
        EXPECT_EQ(read.bytes, c.bytes) << c.maxBytes;
        EXPECT_EQ(read.isTooLarge, c.isTooLarge) << c.maxBytes;
    }
    const auto missing = git.runBoundedRawData({"show", "HEAD:no-such-file.png"}, repo.path(), 100);
    EXPECT_FALSE(missing.bytes || missing.isTooLarge);
}

TEST_F(GitCLIExecutorTest, ABoundedReadStopsAProgramThatWritesWithoutEnd) {
    // Never ends by itself: only the bound ends the read.
    FullRecordingGit fake("exec /usr/bin/yes\n");
    const auto read = GitCLIExecutor(fake.path()).runBoundedRawData({"show", "HEAD:endless"}, std::nullopt, 1 << 20);
    EXPECT_FALSE(read.bytes);
    EXPECT_TRUE(read.isTooLarge);
}

TEST_F(GitCLIExecutorTest, ARunBoundInBytesOrLinesStopsGitThereAndSaysSo) {
    // "yes" never ends by itself: only the bound ends the run, which then neither fails nor throws.
    FullRecordingGit fake("exec /usr/bin/yes abc\n");
    const GitCLIExecutor git(fake.path());
    struct Case {
        std::optional<qsizetype> maxBytes;
        std::optional<qsizetype> maxLines;
        QByteArray expected;
    };
    const Case cases[] = {
        {10, std::nullopt, "abc\nabc\nab"},
        {std::nullopt, 3, "abc\nabc\nabc\n"},
        {10, 1, "abc\n"},                                  // the line bound comes first
        {std::nullopt, 200'000, QByteArray("abc\n").repeated(200'000)},  // across many reads
        {6, 3, "abc\nab"},                                 // the byte bound comes first
    };
    for (const Case& c : cases) {
        const GitCLIResult cut = git.run({"diff"}, std::nullopt,
                                         {.readsOutputAsBytes = true, .maxOutputBytes = c.maxBytes, .maxOutputLines = c.maxLines});
        EXPECT_TRUE(cut.isOutputCut);
        EXPECT_EQ(cut.stdoutBytes, c.expected);
    }
    const GitCLIResult whole = GitCLIExecutor(FullRecordingGit("printf 'a\\nb\\n'\n").path())
                                   .run({"diff"}, std::nullopt, {.readsOutputAsBytes = true, .maxOutputLines = 2});
    EXPECT_FALSE(whole.isOutputCut);
    EXPECT_EQ(whole.stdoutBytes, "a\nb\n");
}

TEST_F(GitCLIExecutorTest, ReturnsOnceGitExitsEvenWhenAProcessItLeftHoldsThePipes) {
    // Like an ssh control master: started by git, inherits its output pipes and outlives it.
    FullRecordingGit fake("/bin/sleep 30 &\necho $! > \"$record/sleeper\"\necho done\necho warning >&2\n");
    QElapsedTimer clock;
    clock.start();
    const GitCLIResult result = GitCLIExecutor(fake.path()).run({"fetch"});
    const qint64 elapsed = clock.elapsed();
    const pid_t sleeper = fake.recorded("sleeper").trimmed().toInt();
    if (sleeper > 0) ::kill(sleeper, SIGKILL);

    EXPECT_LT(elapsed, 25000) << "the run waited for the left-over process";
    EXPECT_EQ(result.stdout, "done\n");
    EXPECT_EQ(result.stderr, "warning\n");
}

TEST_F(GitCLIExecutorTest, StreamsProgressLinesOfBothStreams) {
    TempRepo origin;
    for (int index = 0; index < 5; ++index)
        origin.commitFile(QString("file%1.txt").arg(index), QByteArray(1000, 'a' + index), QString("commit %1").arg(index));
    QTemporaryDir target;

    QStringList lines;
    const auto callingThread = std::this_thread::get_id();
    bool calledElsewhere = false;
    const auto collect = [&](const QString& line) {
        lines.append(line);
        calledElsewhere |= std::this_thread::get_id() != callingThread;
    };
    const GitCLIResult clone = git.runStreaming(
        {"clone", "--progress", "--", QUrl::fromLocalFile(origin.path()).toString(), target.filePath("copy")},
        std::nullopt, collect);

    EXPECT_TRUE(clone.stderr.contains('\r'));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith("Cloning into"); }));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith("Receiving objects: 100%"); }));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.isEmpty());
        EXPECT_EQ(line, line.trimmed());
    }
    EXPECT_FALSE(calledElsewhere);

    lines.clear();
    git.runStreaming({"rev-list", "--all"}, origin.path(), collect);
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.first(), origin.head());
}

TEST_F(GitCLIExecutorTest, LogsEveryRunExceptSuccessfulDiffsOnTheMainThread) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "first");
    repo.writeFile("a.txt", "two\n");

    git.run({"diff"}, repo.path());
    EXPECT_THROW(git.run({"diff", "--quiet"}, repo.path()), GitCLIError);
    git.run({"diff", "--quiet"}, repo.path(), {.allowNonZeroExit = true});
    git.run({"--no-pager", "diff"}, repo.path());
    git.run({}, std::nullopt, {.allowNonZeroExit = true});
    std::thread worker([&] { git.run({"status", "--short"}, repo.path()); });
    worker.join();
    EXPECT_EQ(GitActivityLog::shared().entries().size(), 0);  // entries reach the log through its thread

    deliverPostedEntries();
    EXPECT_EQ(loggedCommands(),
              (QStringList{"git status --short", "git ", "git --no-pager diff", "git diff --quiet", "git diff --quiet"}));
    const auto& entries = GitActivityLog::shared().entries();
    EXPECT_EQ(entries[0].repositoryName, QFileInfo(repo.path()).fileName());
    EXPECT_EQ(entries[0].stdoutSnippet, "M a.txt");
    EXPECT_EQ(entries[1].repositoryName, "global");
    EXPECT_EQ(entries[1].exitCode, 1);
    EXPECT_TRUE(entries[2].stdoutSnippet.contains("+two"));
    // Logged with git's exit as it was, also where the caller accepted it.
    EXPECT_EQ(entries[3].exitCode, 1);
    EXPECT_FALSE(entries[3].succeeded());
    EXPECT_EQ(entries[4].exitCode, 1);
    EXPECT_FALSE(entries[4].succeeded());
    for (const GitCommandLogEntry& entry : entries) EXPECT_GE(entry.durationMs, 1);
}

// Some git commands answer a question with their status (`git config <key>` exits with 1 for a key set
// nowhere) and their callers accept it; the log still shows git's exit as it was.
TEST_F(GitCLIExecutorTest, TheLogShowsGitsExitAsItWasWhateverTheCallerAccepts) {
    TempRepo repo;
    repo.commitFile("a.txt", "one\n", "first");
    repo.git({"checkout", "--orphan", "unrelated"});
    repo.commitFile("b.txt", "two\n", "second");
    repo.writeFile("b.txt", "changed\n");
    struct Case {
        QStringList arguments;
        qint32 exitCode;
    };
    const QList<Case> cases{
        {{"config", "kelvo.unset"}, 1},
        {{"config", "--local", "--get", "kelvo.unset"}, 1},
        {{"config", "--local", "--unset-all", "kelvo.unset"}, 5},
        {{"show-ref", "--verify", "--quiet", "refs/heads/nope"}, 1},
        {{"rev-parse", "--verify", "--quiet", "nope"}, 1},
        {{"merge-base", "--is-ancestor", "main", "unrelated"}, 1},
        {{"diff", "--quiet"}, 1},  // "there are changes"
        {{"diff", "--exit-code", "--stat", "--", "b.txt"}, 1},
        {{"diff", "--quiet", "--end-of-options", "nope"}, 128},
        {{"config", "nosection"}, 1},
        {{"config", "--no-such-option"}, 129},
        {{"rev-parse", "--verify", "nope"}, 128},
        {{"commit", "-m", "nothing"}, 1},
        {{"rev-parse", "--verify", "--quiet", "main"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        GitActivityLog::shared().clear();
        EXPECT_EQ(git.run(c.arguments, repo.path(), {.allowNonZeroExit = true}).exitCode, c.exitCode);
        deliverPostedEntries();
        ASSERT_EQ(GitActivityLog::shared().entries().size(), 1);
        const GitCommandLogEntry& entry = GitActivityLog::shared().entries().first();
        EXPECT_EQ(entry.exitCode, c.exitCode);
        EXPECT_EQ(entry.succeeded(), c.exitCode == 0);
    }
}

TEST_F(GitCLIExecutorTest, MasksCredentialsWhereverARunIsShown) {
    TempRepo repo;
    const QString url = "https://kelvo:secret-token@127.0.0.1:9/repo.git";
    const GitCLIError error = errorOf([&] { git.run({"ls-remote", "--", url}, repo.path()); });
    EXPECT_EQ(error.command(), "git ls-remote -- https://***@127.0.0.1:9/repo.git");
    EXPECT_FALSE(error.errorDescription().contains("secret-token"));
    EXPECT_FALSE(QByteArray(error.what()).contains("secret-token"));

    repo.git({"remote", "add", "origin", url});
    EXPECT_EQ(git.run({"remote", "get-url", "origin"}, repo.path()).stdout, url + "\n");  // data stays as it is

    deliverPostedEntries();
    ASSERT_EQ(GitActivityLog::shared().entries().size(), 2);
    for (const GitCommandLogEntry& entry : GitActivityLog::shared().entries()) {
        EXPECT_FALSE(entry.command.contains("secret-token")) << entry.command.toStdString();
        EXPECT_FALSE(entry.stdoutSnippet.contains("secret-token")) << entry.stdoutSnippet.toStdString();
        EXPECT_FALSE(entry.stderrSnippet.contains("secret-token")) << entry.stderrSnippet.toStdString();
    }
    EXPECT_EQ(GitActivityLog::shared().entries()[0].stdoutSnippet, "https://***@127.0.0.1:9/repo.git");
}

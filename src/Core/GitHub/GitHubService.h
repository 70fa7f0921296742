#pragma once

#include "Core/Models/AnalyticsCIModels.h"
#include "Core/Models/GitHubModels.h"
#include "Core/Models/ReviewStackModels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <chrono>
#include <optional>

// Owner and name of a GitHub repository, as a remote URL writes them (letter case kept).
struct GitHubRepoIdentifier {
    QString owner{};
    QString repo{};  // without a ".git" ending

    QString fullName() const { return owner + QLatin1Char('/') + repo; }

    bool operator==(const GitHubRepoIdentifier&) const = default;
};
size_t qHash(const GitHubRepoIdentifier& identifier, size_t seed = 0);

// What one poll of a browser sign-in found.
struct GitHubDevicePoll {
    enum class State { pending, slowDown, authorized };
    State state = State::pending;
    QString accessToken{};  // authorized only
};

// The GitHub client. It keeps no state besides where GitHub is; every call stands alone, blocks until
// GitHub has answered (run it off the main thread) and takes the access token last. Failures throw
// GitHubError. Lists read one page and nothing is retried.
//
// Every value put into a request path or query (owner, repository, branch, state, ...) is percent-encoded,
// and "." or ".." as a whole segment is refused, so no value from a remote URL, a reply or a person can
// change which endpoint a request reaches.
class GitHubService {
public:
    // The web host whose remotes are GitHub repositories, lower case.
    static constexpr QStringView host = u"github.com";

    // Where the client talks to. Tests point both roots at a local server; `acceptsLocalGitURLs` lets
    // them stand bare repositories in for GitHub's clone addresses.
    struct Endpoints {
        QUrl apiRoot{QStringLiteral("https://api.github.com")};
        QUrl webRoot{QStringLiteral("https://github.com")};
        bool acceptsLocalGitURLs = false;
    };

    GitHubService() = default;
    explicit GitHubService(Endpoints endpoints) : m_endpoints(std::move(endpoints)) {}

    const Endpoints& endpoints() const { return m_endpoints; }

    // The repository a remote URL names on GitHub: the https, ssh and git URL forms and the scp-like
    // "user@host:owner/repo" form. The host itself is compared, never a piece of the text, so a look-alike
    // host ("github.com.example.org") or a path that mentions github.com is no GitHub remote. A ".git"
    // ending is dropped, further path pieces are ignored, and fewer than two pieces give none.
    static std::optional<GitHubRepoIdentifier> parseRemote(QStringView remoteURL);
    // "github.com/owner/name": how texts name a repository on GitHub.
    static QString webAddressText(const QString& fullName);
    // The https page of a repository on the web host.
    QUrl repositoryPage(const QString& fullName) const;
    // The web host's page for a new personal access token with the scopes the client needs.
    QUrl newTokenPage() const;
    // Whether an address from a reply may be given to git: https, or ssh (URL or scp-like form) on the
    // GitHub host, nothing else.
    bool isAcceptedGitURL(const QString& url) const;
    // Whether a link from a reply may be opened in the browser: https only.
    static bool isOpenableLink(const QString& link);

    // --- Account and repositories ---
    GitHubUser fetchAuthenticatedUser(const QString& token) const;
    QList<GitHubRepository> fetchUserRepositories(const QString& token) const;  // one page of 100
    QList<GitHubOrganization> fetchUserOrganizations(const QString& token) const;  // one page of 50
    // For the user when `organization` is absent or empty, else for that organisation.
    GitHubRepository createRepository(const QString& name, const QString& description, bool isPrivate,
                                      const std::optional<QString>& organization, bool autoInit,
                                      const QString& token) const;

    // --- Pull requests ---
    QList<GitHubPullRequest> fetchPullRequests(const QString& owner, const QString& repo, const QString& state,
                                               const QString& token) const;  // one page of 50
    QList<GitHubCheckRun> fetchCheckRuns(const QString& owner, const QString& repo, const QString& ref,
                                         const QString& token) const;  // one page of 50
    GitHubPullRequest createPullRequest(const QString& owner, const QString& repo, const QString& title,
                                        const QString& body, const QString& head, const QString& base, bool draft,
                                        const QString& token) const;
    void mergePullRequest(const QString& owner, const QString& repo, qint64 number, GitHubMergeMethod method,
                          const QString& token) const;

    // --- Review (GitHubService+Review.cpp) ---
    QList<PRChangedFile> fetchPullRequestFiles(const QString& owner, const QString& repo, qint64 number,
                                               const QString& token) const;  // one page of 100
    QList<PRReviewComment> fetchPullRequestReviewComments(const QString& owner, const QString& repo, qint64 number,
                                                          const QString& token) const;  // one page of 100
    // A new comment on one line of the diff, or with `inReplyToID` a reply to that comment.
    void postPullRequestLineComment(const QString& owner, const QString& repo, qint64 number,
                                    const QString& commitSHA, const QString& path, qint64 line, const QString& side,
                                    const QString& body, const std::optional<qint64>& inReplyToID,
                                    const QString& token) const;
    void submitPullRequestReview(const QString& owner, const QString& repo, qint64 number, PRReviewVerdict verdict,
                                 const QString& body, const QString& token) const;

    // --- Actions (GitHubService+Actions.cpp) ---
    // The runs of one commit when `headSHA` is given, else of one branch when `branch` is; one page of 20.
    QList<CIPipelineRunInfo> fetchWorkflowRuns(const QString& owner, const QString& repo,
                                               const std::optional<QString>& headSHA,
                                               const std::optional<QString>& branch, const QString& token) const;
    QList<CIJobInfo> fetchWorkflowJobs(const QString& owner, const QString& repo, qint64 runID,
                                       const QString& token) const;  // one page of 50
    // The job's log, its last 250,000 characters behind a marker line when longer. GitHub answers with a
    // redirect to its storage host; that one is followed without the token.
    QString fetchWorkflowJobLogs(const QString& owner, const QString& repo, qint64 jobID, const QString& token) const;
    void rerunWorkflow(const QString& owner, const QString& repo, qint64 runID, bool failedJobsOnly,
                       const QString& token) const;

    // --- Sign-in (GitHubService+SignIn.cpp) ---
    GitHubDeviceCodeResponse startDeviceFlow(const QString& clientID) const;
    GitHubDevicePoll pollDeviceFlowOnce(const QString& clientID, const QString& deviceCode) const;
    // Where the `gh` tool is looked for, in this order; the search path is not consulted.
    static QStringList ghCandidatePaths();
    // The token of the first `gh` found among `candidates`, from "gh auth token" run without a shell or
    // input and given at most `timeout`; none when no tool is there or it fails, times out or prints nothing.
    static std::optional<QString> importTokenFromGHCLI(const QStringList& candidates = ghCandidatePaths(),
                                                       std::chrono::milliseconds timeout = std::chrono::seconds(15));

    // A request path segment or query value, percent-encoded; "", "." and ".." are refused
    // (GitHubError::invalidRequest) as segments.
    static QString pathSegment(const QString& value);
    static QString queryValue(const QString& value);

private:
    // The one road of every REST request: the token check, the API root, the headers and the answer's
    // judging. Returns the body of a 2xx answer.
    QByteArray send(const QByteArray& method, const QString& path, const std::optional<QByteArray>& body,
                    const QString& token) const;
    QString repositoryPath(const QString& owner, const QString& repo) const;

    Endpoints m_endpoints{};
};

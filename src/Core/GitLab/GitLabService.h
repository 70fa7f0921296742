#pragma once

#include "Core/Models/AnalyticsCIModels.h"
#include "Core/Models/GitLabModels.h"
#include "Core/Models/ReviewStackModels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The GitLab project a remote URL names.
struct GitLabProjectIdentifier {
    QString host{};               // lower case
    QString pathWithNamespace{};  // "group/sub/project": no "/" at either end, no ".git", letter case kept

    // The project id of REST paths: the path with every character but ASCII letters and digits
    // percent-encoded, "/" included ("group%2Fsub%2Fproject").
    QString encodedPath() const;

    bool operator==(const GitLabProjectIdentifier&) const = default;
};
size_t qHash(const GitLabProjectIdentifier& identifier, size_t seed = 0);

// The changed files of a merge request and the commits that place a note on its diff.
struct GitLabMRChanges {
    QList<PRChangedFile> files{};
    GitLabMRDiffRefs diffRefs{};
};

// The GitLab client of one instance at a time. It keeps no state: every call takes the instance address
// (`baseURL`, as GitLabKeychainStore gives it) and the token, sends one request and returns its result or
// throws GitLabError. Every call blocks; the store runs them off the main thread. A project is addressed by
// its encoded path, a merge request by its `iid`; every list is one page.
class GitLabService {
public:
    // The public instance, the default when no other one is configured.
    static constexpr QStringView publicHost = u"gitlab.com";
    static constexpr QStringView publicInstanceURL = u"https://gitlab.com";

    // The project of a remote in the short form "git@host:path" or any URL with a host, when that host is
    // the configured instance's (`configuredHost`): a same-named project on another host is not this
    // instance's, so no request or token goes there for it. The path must hold a "/". The short form
    // drops ".git" before trimming slashes, the URL form after, as git remotes write them.
    static std::optional<GitLabProjectIdentifier> parseRemoteURL(QStringView url, const QString& configuredHost);

    // --- Account and projects ---
    static GitLabUser fetchAuthenticatedUser(const QString& baseURL, const QString& token);
    static QList<GitLabProject> fetchUserProjects(const QString& baseURL, const QString& token, int perPage);
    // The groups in which the user may create projects (developer rights or more).
    static QList<GitLabGroup> fetchUserGroups(const QString& baseURL, const QString& token);
    static GitLabProject createProject(const QString& name, const QString& description, const QString& visibility,
                                       std::optional<qint64> namespaceID, bool initializeWithReadme,
                                       const QString& baseURL, const QString& token);

    // --- The token of an existing glab login ---
    // Where glab is looked for, in order; the first executable file is run.
    static QStringList glabCandidatePaths();
    // Tests point the search at a fake tool; an empty list restores the fixed paths.
    static void setGLabCandidatePathsForTesting(const QStringList& paths);
    // Runs "glab config get token --host <host>" without a shell, input or environment of its own, and
    // gives its trimmed output; none when no tool is found, it fails, prints nothing or exceeds its time.
    static std::optional<QString> readTokenFromGLabCLI(const QString& host);

    // --- Merge requests ---
    static QList<GitLabMergeRequest> fetchMergeRequests(const GitLabProjectIdentifier& project, const QString& state,
                                                        const QString& baseURL, const QString& token);
    static GitLabMergeRequest createMergeRequest(const GitLabProjectIdentifier& project, const QString& title,
                                                 const QString& description, const QString& sourceBranch,
                                                 const QString& targetBranch, bool removeSourceBranch, bool squash,
                                                 const QString& baseURL, const QString& token);
    static void mergeMergeRequest(const GitLabProjectIdentifier& project, qint64 iid, bool squash,
                                  bool shouldRemoveSourceBranch, const QString& baseURL, const QString& token);

    // --- Merge-request review ---
    static GitLabMRChanges fetchMergeRequestChanges(const GitLabProjectIdentifier& project, qint64 iid,
                                                    const QString& baseURL, const QString& token);
    // The positioned notes, discussion after discussion; system notes are left out.
    static QList<PRReviewComment> fetchMergeRequestDiscussions(const GitLabProjectIdentifier& project, qint64 iid,
                                                               const QString& baseURL, const QString& token);
    // Answers `discussionID` when it is given and not empty, else starts a thread on the line ("LEFT": the
    // old version's line, any other side: the new version's).
    static void postMergeRequestLineComment(const GitLabProjectIdentifier& project, qint64 iid, const QString& path,
                                            int line, const QString& side, const GitLabMRDiffRefs& diffRefs,
                                            const QString& body, const std::optional<QString>& discussionID,
                                            const QString& baseURL, const QString& token);
    static void submitMergeRequestReview(const GitLabProjectIdentifier& project, qint64 iid, PRReviewVerdict verdict,
                                         const QString& body, const QString& baseURL, const QString& token);

    // --- CI ---
    static QList<GitLabPipeline> fetchPipelines(const GitLabProjectIdentifier& project, qint64 mrIID,
                                                const QString& baseURL, const QString& token);
    // At most one filter: a non-empty `sha` wins over `ref`.
    static QList<CIPipelineRunInfo> fetchProjectPipelines(const GitLabProjectIdentifier& project,
                                                          const std::optional<QString>& sha,
                                                          const std::optional<QString>& ref, const QString& baseURL,
                                                          const QString& token);
    static QList<CIJobInfo> fetchPipelineJobs(const GitLabProjectIdentifier& project, qint64 pipelineID,
                                              const QString& baseURL, const QString& token);
    // The job's log; a longer one keeps its last `jobTraceCharacterLimit` characters behind a line saying so.
    static constexpr qsizetype jobTraceCharacterLimit = 250'000;
    static QString fetchJobTrace(const GitLabProjectIdentifier& project, qint64 jobID, const QString& baseURL,
                                 const QString& token);
    static void retryPipeline(const GitLabProjectIdentifier& project, qint64 pipelineID, const QString& baseURL,
                              const QString& token);
};

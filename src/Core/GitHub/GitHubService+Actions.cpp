/*
 * Reads GitHub Actions runs, jobs and job logs and asks for reruns, translating the replies into
 * provider-neutral CI records. A run's id leads to its jobs, and a job's id leads to its log. The
 * lists and reruns pass through send(), while the log builds its own request because it needs a
 * redirect policy. Run decoding is lenient and fills gaps with fallbacks; job and step decoding
 * demands the names and statuses. Each list is a single request, so it holds one page at most.
 */
#include "Core/GitHub/GitHubService.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubHttp.h"
#include "Core/GitHub/GitHubJsonFields.h"
#include "Core/Models/GraphemeText.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace GitHubJsonFields;

namespace {

constexpr qsizetype logCharacterLimit = 250000;

// Only the id is required here. The name falls back to the display title and then to the id, so
// run 7 with neither becomes "Workflow #7". An empty name is still a name and is kept.
CIPipelineRunInfo runInfo(const QJsonObject& object) {
    const qint64 id = requiredInteger(object, "id");
    const auto name = optionalString(object, "name");
    const auto displayTitle = optionalString(object, "display_title");
    return {.id = id,
            .provider = CIPipelineRunInfo::Provider::github,
            .name = name ? *name : displayTitle.value_or(QStringLiteral("Workflow #") + QString::number(id)),
            .status = optionalString(object, "status").value_or(QStringLiteral("unknown")),
            .conclusion = optionalString(object, "conclusion"),
            .headSHA = optionalString(object, "head_sha").value_or(QString()),
            .htmlURL = optionalString(object, "html_url"),
            .createdAt = optionalString(object, "created_at").value_or(QString())};
}

// GitHub's internet date-time form: whole seconds and a zone ("Z" or an offset), nothing else.
std::optional<QDateTime> internetDateTime(const QString& text) {
    // Built once and shared by later calls. The form is checked first because Qt::ISODate alone
    // also takes a text without a zone and reads it as local time, which would shift a duration.
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    // The pattern checks digits, not ranges: month 13 matches it and is turned away here.
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

// Gives no duration unless both times are present and readable, so an unfinished job has none
// rather than zero.
std::optional<qint64> durationSeconds(const std::optional<QString>& startedAt, const std::optional<QString>& completedAt) {
    if (!startedAt || !completedAt) return std::nullopt;
    const auto start = internetDateTime(*startedAt);
    const auto end = internetDateTime(*completedAt);
    if (!start || !end) return std::nullopt;
    // secsTo() compares instants, so differing offsets do no harm: 12:00:00+02:00 to 10:01:30Z is
    // 90 seconds. An end before the start gives 0, not a negative duration.
    return std::max<qint64>(0, start->secsTo(*end));
}

CIJobStepInfo stepInfo(const QJsonObject& object) {
    return {.id = int(requiredInteger(object, "number")),
            .name = requiredString(object, "name"),
            .status = requiredString(object, "status"),
            .conclusion = optionalString(object, "conclusion")};
}

CIJobInfo jobInfo(const QJsonObject& object) {
    CIJobInfo job{.id = requiredInteger(object, "id"),
                  .runID = requiredInteger(object, "run_id"),
                  .name = requiredString(object, "name"),
                  .stage = QStringLiteral("Actions"),
                  .status = requiredString(object, "status"),
                  .conclusion = optionalString(object, "conclusion")};
    job.durationSeconds = durationSeconds(optionalString(object, "started_at"), optionalString(object, "completed_at"));
    job.htmlURL = optionalString(object, "html_url");
    // Without a steps member the job keeps its default list. When the member is there, one bad
    // step fails the job, and with it the whole job list.
    if (const auto steps = optionalArray(object, "steps")) job.steps = decodeEach<CIJobStepInfo>(*steps, stepInfo);
    return job;
}

QString runPath(qint64 runID) { return QStringLiteral("/actions/runs/") + QString::number(runID); }

}  // namespace

QList<CIPipelineRunInfo> GitHubService::fetchWorkflowRuns(const QString& owner, const QString& repo,
                                                          const std::optional<QString>& headSHA,
                                                          const std::optional<QString>& branch,
                                                          const QString& token) const {
    QString query = QStringLiteral("?per_page=20");
    // The commit wins when both filters are given, and the branch is then ignored. Empty text
    // counts as no filter, so with neither one the runs of the whole repository are asked for.
    if (headSHA && !headSHA->isEmpty()) {
        query += QStringLiteral("&head_sha=") + queryValue(*headSHA);
    } else if (branch && !branch->isEmpty()) {
        query += QStringLiteral("&branch=") + queryValue(*branch);
    }
    const QString path = repositoryPath(owner, repo) + QStringLiteral("/actions/runs") + query;
    const QJsonObject envelope = objectDocument(send("GET", path, {}, token));
    // The list sits inside an envelope object, so the member is taken out first. The record type
    // is spelled out because it cannot be deduced from a plain function passed where a
    // std::function is expected.
    return decodeEach<CIPipelineRunInfo>(requiredArray(envelope, "workflow_runs"), runInfo);
}

QList<CIJobInfo> GitHubService::fetchWorkflowJobs(const QString& owner, const QString& repo, qint64 runID,
                                                  const QString& token) const {
    const QString path = repositoryPath(owner, repo) + runPath(runID) + QStringLiteral("/jobs?per_page=50");
    const QJsonObject envelope = objectDocument(send("GET", path, {}, token));
    return decodeEach<CIJobInfo>(requiredArray(envelope, "jobs"), jobInfo);
}

// Repeats the token check and address building of send(), since it does not go through it; a
// change to either there may be needed here too.
QString GitHubService::fetchWorkflowJobLogs(const QString& owner, const QString& repo, qint64 jobID,
                                            const QString& token) const {
    // Checked before anything is built, so an empty token never leads to a request.
    if (token.isEmpty()) throw GitHubError::notAuthenticated();
    QString root = m_endpoints.apiRoot.toString(QUrl::FullyEncoded);
    if (root.endsWith(u'/')) root.chop(1);
    const QUrl url(root + repositoryPath(owner, repo) + QStringLiteral("/actions/jobs/") + QString::number(jobID) +
                       QStringLiteral("/logs"),
                   QUrl::StrictMode);
    if (!url.isValid()) throw GitHubError::invalidResponse();

    // GitHub answers a log request with a redirect to a download address elsewhere. The redirect
    // policy set below is what sets this request apart from those of send().
    const GitHubHttp::Request request{.method = "GET",
                                      .url = url,
                                      .headers = {{"Authorization", "Bearer " + token.toUtf8()},
                                                  {"Accept", "application/vnd.github+json"},
                                                  {"User-Agent", "KelvoGit/1.0"}},
                                      .body = std::nullopt,
                                      .timeout = std::chrono::seconds(30),
                                      .redirects = GitHubHttp::Redirects::elsewhereWithoutAuthorization};
    const GitHubHttp::Response response = GitHubHttp::perform(request);
    GitHubHttp::validate(response);

    const QString text = QString::fromUtf8(response.body);
    const QList<int> starts = GraphemeText::characterStarts(text);
    // The starts list is taken as one entry longer than the number of characters, the last entry
    // marking the end of the text.
    const qsizetype count = starts.size() - 1;
    if (count <= logCharacterLimit) return text;
    // Keeps the tail, where a failing job usually says why. With 250003 characters the cut is at
    // starts[3], dropping the first three. Cutting at a character start keeps a surrogate pair or
    // combined character whole. The notice comes on top of the limit.
    return QStringLiteral("… (truncated earlier output)\n") + text.mid(starts[count - logCharacterLimit]);
}

// Returns nothing: the reply body is dropped, and failure shows only as an exception. The empty
// braces mean no request body, so send() adds no content type either.
void GitHubService::rerunWorkflow(const QString& owner, const QString& repo, qint64 runID, bool failedJobsOnly,
                                  const QString& token) const {
    const QString path = repositoryPath(owner, repo) + runPath(runID) +
                         (failedJobsOnly ? QStringLiteral("/rerun-failed-jobs") : QStringLiteral("/rerun"));
    send("POST", path, {}, token);
}

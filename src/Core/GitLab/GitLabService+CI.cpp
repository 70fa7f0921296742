/*
 * Lists pipelines and jobs, fetches a job's log and retries a pipeline, each by one blocking
 * GitLabTransport::send. The pipelines of a merge request are decoded by GitLabRecordDecoding,
 * while project-wide pipelines and jobs are turned into the CI models here, by runFrom and
 * jobFrom. The id of a run from fetchProjectPipelines serves fetchPipelineJobs and retryPipeline,
 * and a job's id from there serves fetchJobTrace. Nothing is kept between calls.
 */
#include "Core/GitLab/GitLabService.h"

#include "Core/GitLab/GitLabError.h"
#include "Core/GitLab/GitLabJSONReader.h"
#include "Core/GitLab/GitLabRecordDecoding.h"
#include "Core/GitLab/GitLabRequestPaths.h"
#include "Core/GitLab/GitLabTransport.h"
#include "Core/Models/GraphemeText.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

using namespace GitLabJSONReader;

namespace {

CIPipelineRunInfo runFrom(const QJsonObject& pipeline) {
    const qint64 id = integer(pipeline, QLatin1StringView("id"));
    const QString status = string(pipeline, QLatin1StringView("status"));
    const auto ref = optionalString(pipeline, QLatin1StringView("ref"));
    // Builds the display name from the id and, when there is one, the ref: id 42 on "main" gives
    // "Pipeline #42 (main)", without a ref "Pipeline #42".
    QString name = QStringLiteral("Pipeline #%1").arg(id);
    if (ref) name += QStringLiteral(" (") + *ref + u')';
    return CIPipelineRunInfo{
        .id = id,
        .provider = CIPipelineRunInfo::Provider::gitlab,
        .name = name,
        .status = status,
        .conclusion = status,
        .headSHA = optionalString(pipeline, QLatin1StringView("sha")).value_or(QString()),
        .htmlURL = optionalString(pipeline, QLatin1StringView("web_url")),
        .createdAt = optionalString(pipeline, QLatin1StringView("created_at")).value_or(QString()),
    };
}

// Whole seconds, the fraction dropped; none for a duration no count of seconds can hold.
std::optional<qint64> wholeSeconds(const std::optional<double>& duration) {
    // The limit lies just under 2^63 (about 9.22e18). Casting a double outside the range of qint64
    // is undefined behaviour, as is casting NaN or infinity, so all of these are turned away
    // before the cast. 61.9 gives 61.
    if (!duration || !std::isfinite(*duration) || std::fabs(*duration) >= 9.2e18) return std::nullopt;
    return qint64(std::trunc(*duration));
}

// The run id comes from the caller, not from the job's JSON, so a job always points back to the
// pipeline it was asked for. GitLab's single status fills both `status` and `conclusion`.
CIJobInfo jobFrom(const QJsonObject& job, qint64 pipelineID) {
    const QString status = string(job, QLatin1StringView("status"));
    return CIJobInfo{
        .id = integer(job, QLatin1StringView("id")),
        .runID = pipelineID,
        .name = string(job, QLatin1StringView("name")),
        .stage = optionalString(job, QLatin1StringView("stage")).value_or(QStringLiteral("stage")),
        .status = status,
        .conclusion = status,
        .durationSeconds = wholeSeconds(optionalNumber(job, QLatin1StringView("duration"))),
        .htmlURL = optionalString(job, QLatin1StringView("web_url")),
        .steps = {},
    };
}

}  // namespace

QList<GitLabPipeline> GitLabService::fetchPipelines(const GitLabProjectIdentifier& project, qint64 mrIID,
                                                    const QString& baseURL, const QString& token) {
    const QString url =
        GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/merge_requests/%1/pipelines").arg(mrIID);
    return GitLabRecordDecoding::pipelines(GitLabTransport::send({.url = url, .token = token}));
}

QList<CIPipelineRunInfo> GitLabService::fetchProjectPipelines(const GitLabProjectIdentifier& project,
                                                              const std::optional<QString>& sha,
                                                              const std::optional<QString>& ref,
                                                              const QString& baseURL, const QString& token) {
    QString url = GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/pipelines?per_page=15");
    // The filters are joined with "&" because the address already holds "?per_page=15". An empty
    // sha counts as none and lets the ref take its turn; with neither, the list is unfiltered.
    if (sha && !sha->isEmpty())
        url += QStringLiteral("&sha=") + GitLabRequestPaths::encodedQueryValue(*sha);
    else if (ref && !ref->isEmpty())
        url += QStringLiteral("&ref=") + GitLabRequestPaths::encodedQueryValue(*ref);
    QList<CIPipelineRunInfo> runs;
    for (const QJsonValue& element : array(GitLabTransport::send({.url = url, .token = token})))
        runs.append(runFrom(object(element)));
    return runs;
}

QList<CIJobInfo> GitLabService::fetchPipelineJobs(const GitLabProjectIdentifier& project, qint64 pipelineID,
                                                  const QString& baseURL, const QString& token) {
    const QString url =
        GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/pipelines/%1/jobs?per_page=50").arg(pipelineID);
    QList<CIJobInfo> jobs;
    for (const QJsonValue& element : array(GitLabTransport::send({.url = url, .token = token})))
        jobs.append(jobFrom(object(element), pipelineID));
    return jobs;
}

QString GitLabService::fetchJobTrace(const GitLabProjectIdentifier& project, qint64 jobID, const QString& baseURL,
                                     const QString& token) {
    // An empty token is refused here, before any request is sent.
    if (token.isEmpty()) throw GitLabError::notAuthenticated();
    const QByteArray body = GitLabTransport::send(
        {.url = GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/jobs/%1/trace").arg(jobID),
         .token = token,
         .timeout = std::chrono::seconds(25),
         .expectsJSON = false});
    const QString text = QString::fromUtf8(body);
    const QList<int> starts = GraphemeText::characterStarts(text);
    // The last entry of `starts` is taken as the end of the text, not as a character, hence the
    // minus one.
    const qsizetype characters = starts.size() - 1;
    if (characters <= jobTraceCharacterLimit) return text;
    // Cuts at a character start rather than at a plain QString index, which could fall inside a
    // surrogate pair. With 250,003 characters the text is taken from starts[3], so the first three
    // are dropped and 250,000 remain behind the notice.
    return QStringLiteral("\u2026 (truncated earlier output)\n") +
           text.mid(starts[characters - jobTraceCharacterLimit]);
}

// The reply is discarded, so the only sign of failure is an exception from send. A caller that
// wants the new state must fetch the pipelines or jobs again.
void GitLabService::retryPipeline(const GitLabProjectIdentifier& project, qint64 pipelineID, const QString& baseURL,
                                  const QString& token) {
    GitLabTransport::send(
        {.method = "POST",
         .url = GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/pipelines/%1/retry").arg(pipelineID),
         .token = token,
         .timeout = std::chrono::seconds(60),
         .expectsJSON = false});
}

/*
 * Provides the hashes of the analytics and CI value types, the verdicts on a CI job and the
 * conversion between a provider and its label. Each hash takes in every field that the type's
 * defaulted equality compares, so a field added to a struct belongs in its hash too. The verdicts
 * share one case-insensitive word match.
 */
#include "Core/Models/AnalyticsCIModels.h"

#include <QHashFunctions>

#include <initializer_list>

namespace {

// Only `text` is lowered, so the accepted words must be written in lower case: "Timed_Out" matches
// u"timed_out". The whole text has to match, not a part of it.
bool lowerCaseIsOneOf(const QString& text, std::initializer_list<QStringView> accepted) {
    const QString lowered = text.toLower();
    return std::any_of(accepted.begin(), accepted.end(), [&](QStringView one) { return lowered == one; });
}

}  // namespace

size_t qHash(const WeeklyActivityPoint& point, size_t seed) {
    return qHashMulti(seed, point.id, point.weekStart, point.commitCount);
}

QString ContributorStat::id() const {
    return name + u'<' + email + u'>';
}

size_t qHash(const ContributorStat& contributor, size_t seed) {
    return qHashMulti(seed, contributor.name, contributor.email, contributor.commitCount, contributor.additions,
                      contributor.deletions);
}

size_t qHash(const LanguageStat& language, size_t seed) {
    return qHashMulti(seed, language.language, language.fileCount, language.colorHex);
}

size_t qHash(const CIJobStepInfo& step, size_t seed) {
    // An absent conclusion and an empty one compare unequal but both give an empty text here;
    // hashing `has_value()` as well tells them apart.
    return qHashMulti(seed, step.id, step.name, step.status, step.conclusion.has_value(),
                      step.conclusion.value_or(QString()));
}

bool CIJobInfo::isSuccess() const {
    // The status counts only without a conclusion: conclusion "skipped" with status "success"
    // gives false.
    return lowerCaseIsOneOf(conclusion.value_or(status), {u"success", u"passed"});
}

bool CIJobInfo::isFailure() const {
    return lowerCaseIsOneOf(conclusion.value_or(status),
                            {u"failure", u"failed", u"timed_out", u"cancelled", u"canceled"});
}

bool CIJobInfo::isRunning() const {
    // Jobs still waiting to start ("queued", "pending") count as running too.
    return lowerCaseIsOneOf(status, {u"in_progress", u"running", u"queued", u"pending"});
}

size_t qHash(const CIJobInfo& job, size_t seed) {
    return qHashMulti(seed, job.id, job.runID, job.name, job.stage, job.status, job.conclusion.has_value(),
                      job.conclusion.value_or(QString()), job.durationSeconds.has_value(),
                      job.durationSeconds.value_or(0), job.htmlURL.has_value(), job.htmlURL.value_or(QString()),
                      job.steps);
}

QString rawValue(CIPipelineRunInfo::Provider provider) {
    switch (provider) {
    case CIPipelineRunInfo::Provider::github: return QStringLiteral("GitHub Actions");
    case CIPipelineRunInfo::Provider::gitlab: return QStringLiteral("GitLab CI");
    }
    // A value outside the enumeration yields a null text here.
    return {};
}

std::optional<CIPipelineRunInfo::Provider> ciPipelineRunInfoProviderFromRawValue(QStringView raw) {
    using Provider = CIPipelineRunInfo::Provider;
    // The match is exact, including case: "github actions" finds nothing. A new provider must be
    // added to this list as well.
    for (const auto provider : {Provider::github, Provider::gitlab})
        if (rawValue(provider) == raw) return provider;
    return std::nullopt;
}

size_t qHash(CIPipelineRunInfo::Provider provider, size_t seed) noexcept {
    return qHash(static_cast<int>(provider), seed);
}

size_t qHash(const CIPipelineRunInfo& run, size_t seed) {
    return qHashMulti(seed, run.id, run.provider, run.name, run.status, run.conclusion.has_value(),
                      run.conclusion.value_or(QString()), run.headSHA, run.htmlURL.has_value(),
                      run.htmlURL.value_or(QString()), run.createdAt);
}

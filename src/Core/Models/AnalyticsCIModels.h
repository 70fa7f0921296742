#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Every field has a default, so designated initialisers may leave any field out.

// Commits of one week. The loader writes the week's start as whole seconds since the epoch into `id`.
struct WeeklyActivityPoint {
    QString id{};
    QDateTime weekStart{};
    int commitCount = 0;

    bool operator==(const WeeklyActivityPoint&) const = default;
};
size_t qHash(const WeeklyActivityPoint&, size_t seed = 0);

// One contributor's totals; identified by name and e-mail address together.
struct ContributorStat {
    QString name{};
    QString email{};
    int commitCount = 0;
    int additions = 0;
    int deletions = 0;

    QString id() const;  // "name<email>"
    bool operator==(const ContributorStat&) const = default;
};
size_t qHash(const ContributorStat&, size_t seed = 0);

// The tracked-file count of one language; its identity is the language.
struct LanguageStat {
    QString language{};
    int fileCount = 0;
    QString colorHex{};  // "#" and six hexadecimal digits

    QString id() const { return language; }
    bool operator==(const LanguageStat&) const = default;
};
size_t qHash(const LanguageStat&, size_t seed = 0);

// Everything one analytics run yields for a repository. A plain result: no equality.
struct RepoAnalyticsSnapshot {
    int totalCommits = 0;
    int totalContributors = 0;
    int totalTrackedFiles = 0;
    QString repoDiskSizeText{};
    QString objectSummaryText{};
    QList<WeeklyActivityPoint> weeklyActivity{};  // at most 26 weeks
    QList<int> weekdayActivity{};                 // 7 entries, Sunday first
    QList<int> hourActivity{};                    // 24 entries, hour 0 first
    QList<ContributorStat> topContributors{};     // at most 20, most commits first
    QList<LanguageStat> languageBreakdown{};      // at most 10, most files first
};

// One step of a CI job; the provider's status and conclusion texts are kept as received.
struct CIJobStepInfo {
    int id = 0;  // the step's number within its job
    QString name{};
    QString status{};
    std::optional<QString> conclusion{};

    bool operator==(const CIJobStepInfo&) const = default;
};
size_t qHash(const CIJobStepInfo&, size_t seed = 0);

// One job of a CI run. Provider ids are 64-bit: hosted services have long passed 2^31.
struct CIJobInfo {
    qint64 id = 0;
    qint64 runID = 0;
    QString name{};
    QString stage{};
    QString status{};
    std::optional<QString> conclusion{};
    std::optional<qint64> durationSeconds{};
    std::optional<QString> htmlURL{};
    QList<CIJobStepInfo> steps{};

    // Judged on the lower-cased conclusion when present (even when empty), else on the status. A job can
    // be none of these, and a running job can already be failed.
    bool isSuccess() const;
    bool isFailure() const;
    bool isRunning() const;  // judged on the status alone
    bool operator==(const CIJobInfo&) const = default;
};
size_t qHash(const CIJobInfo&, size_t seed = 0);

// One CI run or pipeline of either hosting provider.
struct CIPipelineRunInfo {
    // The raw values double as the labels shown.
    enum class Provider { github, gitlab };

    qint64 id = 0;
    Provider provider = Provider::github;
    QString name{};
    QString status{};
    std::optional<QString> conclusion{};
    QString headSHA{};
    std::optional<QString> htmlURL{};
    QString createdAt{};  // the provider's time text, as received

    bool operator==(const CIPipelineRunInfo&) const = default;
};
QString rawValue(CIPipelineRunInfo::Provider);
std::optional<CIPipelineRunInfo::Provider> ciPipelineRunInfoProviderFromRawValue(QStringView);
size_t qHash(CIPipelineRunInfo::Provider, size_t seed = 0) noexcept;
size_t qHash(const CIPipelineRunInfo&, size_t seed = 0);

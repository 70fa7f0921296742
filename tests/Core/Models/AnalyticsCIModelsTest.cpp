/*
 * Checks the value types for CI runs, contributors and languages: how states are derived from
 * provider texts, what makes up an identity, and what equality and hashing take into account. An
 * identity can be narrower than equality, so two records may share an id and still be unequal. The
 * sets in these tests show that copies collapse to one entry while changed records stay apart.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Core/Models/AnalyticsCIModels.h"

// Success and failure are read from the conclusion when there is one and from the status
// otherwise, without regard to case. Running looks at the status alone, so "running" with the
// conclusion "failure" is both running and failed. "skipped" is none of the three.
TEST(CIJobInfo, StatusPredicatesReadTheProviderTexts) {
    struct Case {
        const char* status;
        std::optional<QString> conclusion;
        bool success, failure, running;
    };
    for (const Case& c : {
             Case{"completed", QString("SUCCESS"), true, false, false},
             Case{"Passed", std::nullopt, true, false, false},
             Case{"success", std::nullopt, true, false, false},
             Case{"success", QString(""), false, false, false},  // an empty conclusion still replaces the status
             Case{"queued", std::nullopt, false, false, true},
             Case{"PENDING", std::nullopt, false, false, true},
             Case{"in_progress", std::nullopt, false, false, true},
             Case{"completed", QString("timed_out"), false, true, false},
             Case{"completed", QString("canceled"), false, true, false},
             Case{"completed", QString("Cancelled"), false, true, false},
             Case{"failed", std::nullopt, false, true, false},
             Case{"running", QString("failure"), false, true, true},
             Case{"completed", QString("skipped"), false, false, false},
         }) {
        const CIJobInfo job{.status = c.status, .conclusion = c.conclusion};
        const std::string name = std::string(c.status) + " / " + c.conclusion.value_or("<none>").toStdString();
        EXPECT_EQ(job.isSuccess(), c.success) << name;
        EXPECT_EQ(job.isFailure(), c.failure) << name;
        EXPECT_EQ(job.isRunning(), c.running) << name;
    }
}

TEST(CIPipelineRunInfoProvider, RawValuesAreTheLabels) {
    using Provider = CIPipelineRunInfo::Provider;
    for (const auto& [provider, raw] :
         {std::pair{Provider::github, "GitHub Actions"}, std::pair{Provider::gitlab, "GitLab CI"}}) {
        EXPECT_EQ(rawValue(provider), raw);
        EXPECT_EQ(ciPipelineRunInfoProviderFromRawValue(QString(raw)), provider);
    }
    // The match is exact: part of a label, another letter case or the enumerator's name is
    // refused.
    for (const char* rejected : {"GitLab", "gitlab ci", "github", ""})
        EXPECT_FALSE(ciPipelineRunInfoProviderFromRawValue(QString(rejected)).has_value()) << rejected;
}

// The commit count is left out of the id but takes part in equality, so "ada" and "busier" have
// one id and are still two entries in the set, which the extra copy does not enlarge.
TEST(ContributorStat, IdentityIsNameAndEmail) {
    const ContributorStat ada{.name = "Ada", .email = "ada@example.org", .commitCount = 3};
    ContributorStat busier = ada;
    busier.commitCount = 9;
    const ContributorStat otherAddress{.name = "Ada", .email = "ada@work.example", .commitCount = 3};
    EXPECT_EQ(ada.id(), "Ada<ada@example.org>");
    EXPECT_EQ(ada.id(), busier.id());
    EXPECT_NE(ada, busier);
    EXPECT_NE(ada.id(), otherAddress.id());
    EXPECT_EQ((QSet<ContributorStat>{ada, busier, ContributorStat(ada)}.size()), 2);
}

TEST(LanguageStat, IdentityIsTheLanguage) {
    const LanguageStat few{.language = "Swift", .fileCount = 2, .colorHex = "#F05138"};
    const LanguageStat many{.language = "Swift", .fileCount = 40, .colorHex = "#F05138"};
    // File counts of 2 and 40 leave the id alone, since it depends on the language, but they do
    // make the records unequal.
    EXPECT_EQ(few.id(), many.id());
    EXPECT_NE(few, many);
}

TEST(CIRecords, EqualityAndHashCoverNestedSteps) {
    // The id is above the 32-bit range, so the field has to be 64 bits wide.
    const CIJobInfo job{.id = 5'000'000'000, .runID = 7, .name = "build", .status = "completed",
                        .steps = {CIJobStepInfo{.id = 1, .name = "checkout", .status = "completed"}}};
    CIJobInfo stepChanged = job;
    // Changes one field of a nested step, which must be enough to make the whole job unequal.
    stepChanged.steps[0].conclusion = "success";
    EXPECT_NE(job, stepChanged);
    EXPECT_EQ(job, CIJobInfo(job));
    EXPECT_EQ(qHash(job), qHash(CIJobInfo(job)));
    EXPECT_EQ((QSet<CIJobInfo>{job, stepChanged, CIJobInfo(job)}.size()), 2);

    const CIPipelineRunInfo run{.id = 1, .provider = CIPipelineRunInfo::Provider::gitlab, .status = "running"};
    CIPipelineRunInfo noURL = run;
    CIPipelineRunInfo emptyURL = run;
    // Assigning a string, even a null one, gives the field a value, whereas noURL leaves it unset.
    emptyURL.htmlURL = QString();
    EXPECT_NE(noURL, emptyURL);  // an absent text differs from an empty one
}

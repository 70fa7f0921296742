/*
 * Builds a pull-request title and Markdown body from a branch comparison, through the model when
 * one can be asked and otherwise from a fixed template. The prompts come from the two branch
 * names, the commit lines, the diff statistics and an excerpt of the diff. A reply is split into
 * title and body. Without an endpoint, after a failed request or for a reply without text, control
 * falls through to the template, so one return path serves all three cases.
 */
#include "Core/AI/AICommitMessageService.h"

#include "Core/AI/AIModelGate.h"
#include "Core/AI/AIServiceError.h"
#include "Core/AI/ModelReplyText.h"
#include "Core/Models/GraphemeText.h"

namespace {

// Caps only the diff excerpt in the user prompt; the commit list and the diff statistics go in
// whole.
constexpr qsizetype promptDiffCharacters = 10'000;
constexpr qsizetype templateCommitCount = 15;

QString descriptionSystemPrompt(const QString& baseBranch, const QString& headBranch) {
    return QStringLiteral("Write a clean, crisp Pull Request title and Markdown description for merging '") +
           headBranch + QStringLiteral("' into '") + baseBranch +
           QStringLiteral("'.\nFirst line MUST be the PR title (no markdown prefix, <= 72 chars).\nLeave one blank "
                          "line, then write the Markdown body with ## Summary, ## Changes, and ## Testing Checklist.");
}

QString descriptionUserPrompt(const BranchComparison& comparison) {
    return QStringLiteral("Commits:\n") + comparison.commits.join(u'\n') + QStringLiteral("\n\nDiff stat:\n") +
           comparison.diffStat + QStringLiteral("\n\nDiff excerpt:\n") +
           GraphemeText::leading(comparison.diffExcerpt, promptDiffCharacters);
}

// The model's title and body; none for a reply without text, which the template then replaces.
std::optional<GeneratedPRDescription> descriptionFromReply(const QString& reply) {
    // The fence goes first, since otherwise the opening fence line of a wrapped reply would be
    // taken as the title.
    const QString text = ModelReplyText::withoutEnclosingFence(reply);
    if (text.isEmpty()) return std::nullopt;
    // Splitting non-empty text gives at least one element, so takeFirst has a line to take. "Add
    // login\n\n## Summary" gives the title "Add login" and, once trimmed, a body that starts at
    // "## Summary".
    QStringList lines = text.split(u'\n');
    const QString title = lines.takeFirst().trimmed();
    return GeneratedPRDescription{.title = title, .body = lines.join(u'\n').trimmed(), .usedLLM = true};
}

// A one-line log entry split at its first space into the short hash and the subject; one piece when there
// is no subject.
QStringList hashAndSubject(const QString& line) {
    const qsizetype space = line.indexOf(u' ');
    if (space < 0) return {line};
    QStringList pieces{line.left(space), line.mid(space + 1)};
    // An empty half is dropped so that callers can test for exactly two pieces. "a1b2c3 Fix crash"
    // gives both, while "a1b2c3 " with nothing after the space gives the hash alone.
    pieces.removeAll(QString());
    return pieces;
}

} // namespace

GeneratedPRDescription AICommitMessageService::generatePRDescription(const BranchComparison& comparison,
                                                                     const QString& baseBranch,
                                                                     const QString& headBranch,
                                                                     const AIRequestSettings& settings) const {
    if (const auto url = modelEndpoint(settings.provider, settings.endpoint, settings.apiKey)) {
        try {
            // callRawChat blocks until the reply is there or the request fails, and throws
            // AIServiceError for a status outside 200-299. That is the one exception type caught
            // here; others pass on to the caller.
            const QString reply = callRawChat(*url, settings.model, settings.apiKey,
                                              descriptionSystemPrompt(baseBranch, headBranch),
                                              descriptionUserPrompt(comparison));
            if (auto description = descriptionFromReply(reply)) return *description;
        } catch (const AIServiceError&) {
            // A failed request leaves the description to the template.
        }
    }
    return describePullRequestFromCommits(comparison, baseBranch, headBranch);
}

GeneratedPRDescription AICommitMessageService::describePullRequestFromCommits(const BranchComparison& comparison,
                                                                              const QString& baseBranch,
                                                                              const QString& headBranch) {
    QString title;
    if (comparison.commits.isEmpty()) {
        // With no commit to name the change, the branch name is made readable: "feature/add-login"
        // becomes "feature: add login".
        title = QString(headBranch).replace(u'-', u' ').replace(QStringLiteral("/"), QStringLiteral(": "));
    } else {
        const QStringList pieces = hashAndSubject(comparison.commits.first());
        // The first entry supplies the title, so the list has to arrive newest first. An entry
        // without a subject gives the branch name unchanged.
        title = pieces.size() == 2 ? pieces[1] : headBranch;
    }

    QStringList bullets;
    // mid stops at the end of a shorter list, so no size check is needed; of 20 commits the first
    // 15 are listed.
    for (const QString& line : comparison.commits.mid(0, templateCommitCount)) {
        const QStringList pieces = hashAndSubject(line);
        // "a1b2c3 Fix crash" becomes "- Fix crash (`a1b2c3`)". A line that does not split in two
        // is listed as it stands.
        bullets.append(pieces.size() == 2 ? QStringLiteral("- ") + pieces[1] + QStringLiteral(" (`") + pieces[0] +
                                                QStringLiteral("`)")
                                          : QStringLiteral("- ") + line);
    }
    QString body = QStringLiteral("## Summary\nMerges `") + headBranch + QStringLiteral("` into `") + baseBranch +
                   QStringLiteral("`.\n\n## Commits\n") +
                   (bullets.isEmpty() ? QStringLiteral("- Latest changes from `") + headBranch + u'`'
                                      : bullets.join(u'\n')) +
                   QStringLiteral("\n\n");
    // Trimmed before the test so that statistics of white space alone do not leave an empty code
    // block under a heading.
    const QString stat = comparison.diffStat.trimmed();
    if (!stat.isEmpty()) body += QStringLiteral("## Changed Files\n```\n") + stat + QStringLiteral("\n```\n");
    body += QStringLiteral("\n## Testing Checklist\n- [ ] Builds cleanly without warnings or errors\n- [ ] Verified "
                           "core user flows locally");
    return {.title = title, .body = body, .usedLLM = false};
}

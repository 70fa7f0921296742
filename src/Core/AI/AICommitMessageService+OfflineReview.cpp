#include "Core/AI/AICommitMessageService.h"

#include "Core/Models/GraphemeText.h"

#include <QStringList>

#include <algorithm>
#include <array>

// The offline review scans the added lines of a diff for a few kinds of mistakes that show in one line:
// credentials, crash-prone force operations, leftover debug output and TODO markers; and it warns about a
// change that mostly deletes.

namespace {

constexpr qsizetype findingCap = 16;
constexpr qsizetype quotedCharacters = 90;
constexpr qsizetype markerQuoteCharacters = 110;
constexpr int largeDeletionLines = 200;
const QString placeholderFile = QStringLiteral("Working Copy");
const QString secretMask = QStringLiteral("****");

// Prefixes and assignments that give a credential away, in the order they are reported.
const std::array<QString, 8>& credentialMarkers() {
    static const std::array<QString, 8> markers{
        QStringLiteral("sk-"),    // secret keys of an AI provider
        QStringLiteral("ghp_"),   // classic personal access tokens of a code host
        QStringLiteral("glpat-"), // personal access tokens of a second code host
        QStringLiteral("AKIA"),   // a cloud provider's access key ids
        QStringLiteral("-----BEGIN PRIVATE KEY-----"),
        QStringLiteral("PRIVATE_KEY"),
        QStringLiteral("api_key ="),
        QStringLiteral("password ="),
    };
    return markers;
}

const std::array<QString, 7>& debugTokens() {
    static const std::array<QString, 7> tokens{
        QStringLiteral("print("), QStringLiteral("console.log("), QStringLiteral("debugger;"), QStringLiteral("NSLog("),
        QStringLiteral("dump("),  QStringLiteral("dd("),          QStringLiteral("var_dump("),
    };
    return tokens;
}

bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Without blanks (spaces, tabs, other horizontal white space) at either end; line breaks stay.
QString trimmedOfBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// The text with everything after the first credential marker in it masked, so a finding names the marker
// without repeating the secret that follows it.
QString maskedSecret(const QString& text) {
    qsizetype cut = -1;
    for (const QString& marker : credentialMarkers()) {
        const qsizetype at = text.indexOf(marker);
        if (at >= 0 && (cut < 0 || at + marker.size() < cut)) cut = at + marker.size();
    }
    if (cut < 0 || trimmedOfBlanks(text.mid(cut)).isEmpty()) return text;
    return text.left(cut) + secretMask;
}

struct ScanState {
    QString file = placeholderFile;
    int added = 0;
    int removed = 0;
    QList<AICodeReviewFinding> findings;

    void add(AICodeReviewFinding::Severity severity, const QString& title, const QString& detail) {
        findings.append({.severity = severity, .file = file, .title = title, .detail = detail});
    }
};

void scanAddedLine(const QString& text, ScanState& state) {
    const QString trimmed = trimmedOfBlanks(text);
    const auto quote = [&](qsizetype characters) { return GraphemeText::leading(trimmed, characters); };

    const auto& markers = credentialMarkers();
    const auto marker =
        std::find_if(markers.begin(), markers.end(), [&](const QString& m) { return text.contains(m); });
    if (marker != markers.end()) {
        state.add(AICodeReviewFinding::Severity::critical, QStringLiteral("Possible Secret or Credential Detected"),
                  QStringLiteral("Added line contains '") + *marker + QStringLiteral("': ") +
                      GraphemeText::leading(maskedSecret(trimmed), quotedCharacters) +
                      QStringLiteral(". Move secrets to the system keyring or environment variables before committing."));
    }
    if (text.contains(QStringLiteral("try!")) || text.contains(QStringLiteral("fatalError("))) {
        state.add(AICodeReviewFinding::Severity::warning, QStringLiteral("Crash-prone Force Operation"),
                  QStringLiteral("Added `try!` or `fatalError` in: ") + quote(quotedCharacters) +
                      QStringLiteral(". Prefer safe error propagation."));
    }
    const auto& tokens = debugTokens();
    const auto token = std::find_if(tokens.begin(), tokens.end(), [&](const QString& t) {
        return trimmed.startsWith(t) || text.contains(u' ' + t);
    });
    if (token != tokens.end()) {
        state.add(AICodeReviewFinding::Severity::warning, QStringLiteral("Leftover Debug Statement"),
                  QStringLiteral("Found `") + *token + QStringLiteral("` in added code: ") + quote(quotedCharacters) +
                      u'.');
    }
    if (text.contains(QStringLiteral("TODO")) || text.contains(QStringLiteral("FIXME")) ||
        text.contains(QStringLiteral("HACK"))) {
        state.add(AICodeReviewFinding::Severity::suggestion, QStringLiteral("Unresolved TODO / FIXME Marker"),
                  quote(markerQuoteCharacters));
    }
}

} // namespace

AICodeReviewResult AICommitMessageService::runLocalStaticReview(const QString& rawDiff) {
    ScanState state;
    const QString newFileHeader = QStringLiteral("+++ b/");
    for (const QStringView line : QStringView(rawDiff).split(u'\n')) {
        if (line.startsWith(newFileHeader)) {
            state.file = line.mid(newFileHeader.size()).toString();
        } else if (line.startsWith(u'+') && !line.startsWith(u"+++")) {
            ++state.added;
            scanAddedLine(line.mid(1).toString(), state);
        } else if (line.startsWith(u'-') && !line.startsWith(u"---")) {
            ++state.removed;
        }
    }
    if (state.removed > largeDeletionLines && 3 * state.added < state.removed) {
        state.file = placeholderFile;
        state.add(AICodeReviewFinding::Severity::warning,
                  QStringLiteral("Large Deletion (%1 lines removed)").arg(state.removed),
                  QStringLiteral("Double-check that no unintended files or tests were removed before committing."));
    }
    if (state.findings.size() > findingCap) state.findings.resize(findingCap);

    const QString counts = QStringLiteral("+%1/-%2").arg(state.added).arg(state.removed);
    const QString summary =
        state.findings.isEmpty()
            ? QStringLiteral("Static pre-commit scan passed across ") + counts +
                  QStringLiteral(" lines with no obvious issues. Configure an LLM in Settings \u2192 AI for deep "
                                 "semantic review.")
            : QStringLiteral("Found %1 item(s) across ").arg(state.findings.size()) + counts +
                  QStringLiteral(" lines via local static analyzer.");
    return {.summary = summary, .usedLLM = false, .findings = state.findings};
}

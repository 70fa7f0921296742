#include "Core/AI/AICommitMessageService.h"

#include "Core/GitEngine/TextLines.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

// The offline explainer reads a diff once: which files it touches, how many lines it adds and removes,
// which declarations its added lines introduce, and whether they touch concurrency, networking,
// persistence or credentials, which become the reviewer's risk notes.

namespace {

constexpr qsizetype symbolLimit = 8;
constexpr qsizetype areaLimit = 6;
constexpr qsizetype listedFileLimit = 4;
constexpr int largeChangeLines = 350;

const QRegularExpression& declarationPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(\b(?:func|struct|class|actor|enum|protocol|def|function|const|export\s+(?:async\s+)?function)\s+([A-Za-z_][A-Za-z0-9_]*))"));
    return pattern;
}

bool containsAny(const QString& text, std::initializer_list<const char16_t*> needles) {
    return std::any_of(needles.begin(), needles.end(), [&](const char16_t* needle) {
        return text.contains(QStringView(needle));
    });
}

struct Flags {
    bool concurrency = false;
    bool networking = false;
    bool persistence = false;
    bool credentials = false;

    void noteAddedLine(const QString& lowered) {
        concurrency = concurrency || containsAny(lowered, {u"async ", u"await ", u"dispatch"});
        networking = networking || containsAny(lowered, {u"urlsession", u"http", u"fetch("});
        persistence = persistence || containsAny(lowered, {u"userdefaults", u"keychain", u"jsonencoder", u"sql"});
        credentials = credentials || containsAny(lowered, {u"token", u"password", u"auth", u"ssh"});
    }
};

bool codePointLess(const QString& a, const QString& b) {
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

// The first two folders of each path ("src/app"), or a top-level file itself; sorted by code point.
QStringList areasOf(const QStringList& files) {
    QSet<QString> seen;
    QStringList areas;
    for (const QString& path : files) {
        const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
        if (pieces.isEmpty()) continue;
        const QString area = pieces.size() >= 2 ? pieces[0] + u'/' + pieces[1] : pieces[0];
        if (!seen.contains(area)) {
            seen.insert(area);
            areas.append(area);
        }
    }
    std::sort(areas.begin(), areas.end(), codePointLess);
    return areas.mid(0, areaLimit);
}

} // namespace

AIExplainResult AICommitMessageService::runLocalExplain(const QString& title, const QString& metadata,
                                                        const QString& rawDiff) {
    QStringList files;
    QStringList symbols;
    int added = 0;
    int removed = 0;
    Flags flags;
    const QString newFileHeader = QStringLiteral("+++ b/");

    // Git's lines: a form feed, a carriage return or U+2028 inside an added line is part of that line.
    for (const QStringView line : TextLines::split(rawDiff)) {
        if (line.startsWith(newFileHeader)) {
            const QString path = line.mid(newFileHeader.size()).toString();
            if (!files.contains(path)) files.append(path);
        } else if (line.startsWith(u'+') && !line.startsWith(u"+++")) {
            ++added;
            const QString text = line.mid(1).toString();
            flags.noteAddedLine(text.toLower());
            if (symbols.size() < symbolLimit) {
                const QRegularExpressionMatch match = declarationPattern().match(text);
                if (match.hasMatch() && !symbols.contains(match.captured(1))) symbols.append(match.captured(1));
            }
        } else if (line.startsWith(u'-') && !line.startsWith(u"---")) {
            ++removed;
        }
    }

    const QStringList areas = areasOf(files);
    const qsizetype fileCount = files.size();
    QStringList keyChanges;
    if (fileCount != 0)
        keyChanges.append(QStringLiteral("Touches %1 file(s) with +%2 additions and -%3 deletions.")
                              .arg(fileCount)
                              .arg(added)
                              .arg(removed));
    if (!symbols.isEmpty())
        keyChanges.append(QStringLiteral("Introduces or updates symbols: ") + symbols.join(QStringLiteral(", ")) +
                          u'.');
    for (const QString& path : files.mid(0, listedFileLimit))
        keyChanges.append(QStringLiteral("Modified `") + path + u'`');

    QStringList riskNotes;
    if (flags.concurrency)
        riskNotes.append(
            QStringLiteral("Includes async/concurrency changes \u2014 verify thread safety and cancellation paths."));
    if (flags.networking)
        riskNotes.append(QStringLiteral(
            "Modifies networking/API logic \u2014 check error handling, timeouts, and offline fallback."));
    if (flags.persistence)
        riskNotes.append(QStringLiteral(
            "Touches persistence/serialization \u2014 verify backward compatibility with existing user data."));
    if (flags.credentials)
        riskNotes.append(
            QStringLiteral("Touches auth/credentials \u2014 double-check no secrets are logged or hardcoded."));
    if (added + removed > largeChangeLines)
        riskNotes.append(QStringLiteral("Large change set (+%1/-%2) \u2014 consider reviewing file-by-file.")
                             .arg(added)
                             .arg(removed));
    else if (riskNotes.isEmpty())
        riskNotes.append(QStringLiteral("Low-risk localized change. Configure OpenAI or Ollama in Settings \u2192 AI "
                                        "for deeper semantic explanations."));

    const QString counts = QStringLiteral("(+%1 / -%2)").arg(added).arg(removed);
    const QString headline =
        fileCount == 0
            ? QStringLiteral("Summary of ") + title
            : title + QStringLiteral(" \u2014 updates %1 file(s) across ").arg(fileCount) +
                  (areas.isEmpty() ? QStringLiteral("repository") : areas.first()) + u' ' + counts + u'.';
    const QString summary =
        metadata.isEmpty()
            ? QStringLiteral("This diff modifies %1 file(s) with %2 inserted and %3 deleted lines.")
                  .arg(fileCount)
                  .arg(added)
                  .arg(removed)
            : metadata + QStringLiteral(". Modifies %1 file(s) ").arg(fileCount) + counts + u'.';
    return {.title = title,
            .headline = headline,
            .summary = summary,
            .keyChanges = keyChanges,
            .affectedAreas = areas,
            .riskNotes = riskNotes,
            .usedLLM = false};
}

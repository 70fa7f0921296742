#include "Core/AI/AICommitMessageService.h"

#include "Core/Models/GraphemeText.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

// The offline generator writes a message from the file list alone, by fixed rules: a type, an emoji and a
// verb from what happened to the files, a scope from the folder most of them sit in, and a summary.

namespace {

constexpr qsizetype subjectCharacters = 72;

enum class Style { conventional, gitmoji, detailed, concise };

Style styleOf(const CommitMessageTemplate& commitTemplate) {
    const QString label = commitTemplate.shortLabel.toLower();
    if (label == u"conventional") return Style::conventional;
    if (label == u"gitmoji") return Style::gitmoji;
    if (label == u"detailed") return Style::detailed;
    return Style::concise;
}

struct ChangeKind {
    QString type;
    QString emoji;
    QString verb;
};

// The first rule that holds decides.
ChangeKind inferType(const QList<FileChange>& files) {
    const auto all = [&](auto predicate) { return std::all_of(files.cbegin(), files.cend(), predicate); };
    const auto any = [&](auto predicate) { return std::any_of(files.cbegin(), files.cend(), predicate); };
    const auto pathContains = [](const QString& text) {
        return [text](const FileChange& file) { return file.path.toLower().contains(text); };
    };

    if (all([](const FileChange& file) {
            return file.status == FileStatus::added || file.status == FileStatus::untracked;
        }))
        return {QStringLiteral("feat"), QStringLiteral("\u2728"), QStringLiteral("Add")};
    if (all([](const FileChange& file) { return file.status == FileStatus::deleted; }))
        return {QStringLiteral("refactor"), QStringLiteral("\U0001F525"), QStringLiteral("Remove")};
    if (any(pathContains(QStringLiteral("fix"))) ||
        any([](const FileChange& file) { return file.status == FileStatus::conflicted; }))
        return {QStringLiteral("fix"), QStringLiteral("\U0001F41B"), QStringLiteral("Fix")};
    if (all([](const FileChange& file) { return file.fileExtension() == u"md"; }))
        return {QStringLiteral("docs"), QStringLiteral("\U0001F4DD"), QStringLiteral("Update")};
    if (any(pathContains(QStringLiteral("ui"))) || any(pathContains(QStringLiteral("view"))))
        return {QStringLiteral("feat"), QStringLiteral("\U0001F3A8"), QStringLiteral("Refine")};
    return {QStringLiteral("refactor"), QStringLiteral("\u267B\uFE0F"), QStringLiteral("Update")};
}

// The folder most files sit in directly, lower-cased and without "viewer"; empty when no file is in a
// folder. Among folders with equally many files the first one met wins.
QString inferScope(const QList<FileChange>& files) {
    QStringList candidates;
    QHash<QString, int> counts;
    for (const FileChange& file : files) {
        const QStringList parts = file.path.split(u'/', Qt::SkipEmptyParts);
        if (parts.size() < 2) continue;
        const QString folder = parts.at(parts.size() - 2).toLower();
        if (!counts.contains(folder)) candidates.append(folder);
        ++counts[folder];
    }
    if (candidates.isEmpty()) return {};
    const auto most = std::max_element(candidates.cbegin(), candidates.cend(), [&](const QString& a, const QString& b) {
        return counts.value(a) < counts.value(b);
    });
    return QString(*most).remove(QStringLiteral("viewer"));
}

QString inferSummaryTarget(const QList<FileChange>& files, const QString& scope) {
    const QString count = QString::number(files.size());
    if (files.size() == 1) {
        const QString name = files.first().fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        return dot < 0 ? name : name.left(dot);
    }
    if (!scope.isEmpty()) return scope + QStringLiteral(" modules (") + count + QStringLiteral(" files)");
    return count + QStringLiteral(" changed files");
}

// One line per file among the first `limit`.
template <typename Line>
QString fileLines(const QList<FileChange>& files, qsizetype limit, Line line) {
    QStringList lines;
    for (const FileChange& file : files.first(std::min(limit, files.size()))) lines.append(line(file));
    return lines.join(u'\n');
}

// " (+3/-1)" or " (+3 / -1)".
QString counts(const char* separator, int additions, int deletions) {
    return QStringLiteral(" (+") + QString::number(additions) + QLatin1StringView(separator) +
           QString::number(deletions) + u')';
}

} // namespace

GeneratedCommitDraft AICommitMessageService::generateLocally(const QList<FileChange>& files,
                                                             const CommitMessageTemplate& commitTemplate) {
    QList<FileChange> targets;
    std::copy_if(files.cbegin(), files.cend(), std::back_inserter(targets),
                 [](const FileChange& file) { return file.isStaged; });
    if (targets.isEmpty()) targets = files;
    if (targets.isEmpty())
        return {QStringLiteral("chore: update workspace"), QString(), QStringLiteral("Local Analyzer")};

    const QString scope = inferScope(targets);
    const ChangeKind kind = inferType(targets);
    const QString summary = inferSummaryTarget(targets, scope);
    const auto word = [](const FileChange& file) { return displayName(file.status); };

    QString subject;
    QString body;
    switch (styleOf(commitTemplate)) {
    case Style::conventional:
        subject = kind.type + (scope.isEmpty() ? QStringLiteral(": ") : u'(' + scope + QStringLiteral("): ")) +
                  kind.verb.toLower() + u' ' + summary;
        body = fileLines(targets, 5, [&](const FileChange& file) {
            return QStringLiteral("- ") + word(file) + QStringLiteral(" `") + file.fileName() + u'`' +
                   counts("/-", file.additions, file.deletions);
        });
        break;
    case Style::gitmoji:
        subject = kind.emoji + u' ' + kind.verb + u' ' + summary;
        body = fileLines(targets, 5, [&](const FileChange& file) {
            return QStringLiteral("- ") + word(file) + QStringLiteral(" `") + file.path + u'`';
        });
        break;
    case Style::detailed: {
        subject = kind.verb + u' ' + summary;
        int additions = 0;
        int deletions = 0;
        for (const FileChange& file : targets) {
            additions += file.additions;
            deletions += file.deletions;
        }
        body = QStringLiteral("Changes:\n") + fileLines(targets, 6, [&](const FileChange& file) {
                   return QStringLiteral("- ") + word(file) + u' ' + file.path +
                          counts(" / -", file.additions, file.deletions);
               }) +
               QStringLiteral("\n\nImpact: ") + QString::number(targets.size()) +
               QStringLiteral(" file(s) touched (+") + QString::number(additions) + QStringLiteral(" / -") +
               QString::number(deletions) + QStringLiteral(" lines).");
        break;
    }
    case Style::concise: {
        QStringList names;
        for (const FileChange& file : targets.first(std::min<qsizetype>(3, targets.size())))
            names.append(file.fileName());
        body = QStringLiteral("Updates ") + names.join(QStringLiteral(", "));
        if (targets.size() >= 4)
            body += QStringLiteral(" and ") + QString::number(targets.size() - 3) + QStringLiteral(" more file(s)");
        body += u'.';
        subject = kind.verb + u' ' + summary;
        break;
    }
    }
    return {GraphemeText::leading(subject, subjectCharacters), body, QStringLiteral("Local Template")};
}

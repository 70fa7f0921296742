#include "Core/GitEngine/GitParsers+Submodules.h"

#include "Core/GitEngine/TextLines.h"

#include <QHash>
#include <QString>

namespace GitParsers {

namespace {

struct SubmoduleSettings {
    QHash<QString, QString> urls;
    QHash<QString, QString> branches;
};

// The value of `line` when it is `key` followed by "=" or " =", else none.
std::optional<QString> valueOf(QStringView line, QStringView key) {
    if (!line.startsWith(key)) return std::nullopt;
    QStringView rest = line.sliced(key.size());
    if (rest.startsWith(u' ')) rest = rest.sliced(1);
    if (!rest.startsWith(u'=')) return std::nullopt;
    return TextLines::trimmedSpacesAndTabs(rest.sliced(1));
}

SubmoduleSettings readGitmodules(QStringView text) {
    SubmoduleSettings settings;
    QString currentPath;
    // Git's lines: each ends at a line feed, a carriage return before it dropped.
    for (QStringView rawLine : TextLines::split(text)) {
        if (rawLine.endsWith(u'\r')) rawLine.chop(1);
        const QString line = TextLines::trimmedSpacesAndTabs(rawLine);
        if (line.startsWith(u"[submodule ")) {
            currentPath.clear();
        } else if (auto path = valueOf(line, u"path")) {
            currentPath = *path;
        } else if (currentPath.isEmpty()) {
            continue;
        } else if (auto url = valueOf(line, u"url")) {
            settings.urls.insert(currentPath, *url);
        } else if (auto branch = valueOf(line, u"branch")) {
            settings.branches.insert(currentPath, *branch);
        }
    }
    return settings;
}

SubmoduleDetail::State stateOf(QChar status) {
    switch (status.unicode()) {
    case u'-': return SubmoduleDetail::State::uninitialized;
    case u'+': return SubmoduleDetail::State::modified;
    case u'U': return SubmoduleDetail::State::conflict;
    default: return SubmoduleDetail::State::clean;
    }
}

}  // namespace

std::optional<SubmoduleStatusLine> readSubmoduleStatusLine(QStringView line) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.size() < 3) return std::nullopt;
    const QChar status = line[0];
    const QStringView rest = line.sliced(1).trimmed();
    const qsizetype blank = rest.indexOf(u' ');
    if (blank <= 0) return std::nullopt;
    QStringView path = rest.sliced(blank + 1);
    const qsizetype description = path.lastIndexOf(u" (");
    if ((status == u' ' || status == u'+') && description > 0 && path.endsWith(u')')) path.truncate(description);
    if (path.isEmpty()) return std::nullopt;
    return SubmoduleStatusLine{status, rest.first(blank), path};
}

QList<SubmoduleDetail> parseSubmoduleDetails(QStringView statusOutput, QStringView gitmodules) {
    const SubmoduleSettings settings = readGitmodules(gitmodules);
    QList<SubmoduleDetail> details;
    for (const QStringView line : statusOutput.split(u'\n')) {
        const auto read = readSubmoduleStatusLine(line);
        if (!read) continue;
        const QString path = read->path.toString();
        details.append(SubmoduleDetail{
            .name = path.sliced(path.lastIndexOf(u'/') + 1),
            .path = path,
            .url = settings.urls.value(path),
            .commitSHA = read->sha.toString(),
            .branch = settings.branches.value(path),
            .state = stateOf(read->status),
        });
    }
    return details;
}

}  // namespace GitParsers

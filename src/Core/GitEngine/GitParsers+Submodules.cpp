#include "Core/GitEngine/GitParsers+Submodules.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace GitParsers {

namespace {

struct SubmoduleSettings {
    QHash<QString, QString> urls;
    QHash<QString, QString> branches;
};

// Git's own reading of the file, one "key\nvalue" record per NUL: a key is "submodule.<name>.<variable>",
// its section and variable in lower case, and a later value of a key wins over an earlier one.
SubmoduleSettings readGitmodulesConfig(QStringView config) {
    struct Section {
        QString path;
        QString url;
        QString branch;
    };
    QHash<QString, Section> sections;
    QStringList order;  // the names in the file's order, so of two sections naming one path the first counts
    for (const QStringView record : config.tokenize(u'\0')) {
        const qsizetype lineFeed = record.indexOf(u'\n');
        if (lineFeed < 0) continue;  // a key without a value sets nothing read here
        const QStringView key = record.first(lineFeed);
        const QString value = record.sliced(lineFeed + 1).toString();
        constexpr QStringView section = u"submodule.";
        const qsizetype variableDot = key.lastIndexOf(u'.');
        if (!key.startsWith(section) || variableDot < section.size()) continue;
        const QString name = key.sliced(section.size(), variableDot - section.size()).toString();
        const QStringView variable = key.sliced(variableDot + 1);
        if (!sections.contains(name)) order.append(name);
        Section& settingsOfName = sections[name];
        if (variable == u"path") settingsOfName.path = value;
        else if (variable == u"url") settingsOfName.url = value;
        else if (variable == u"branch") settingsOfName.branch = value;
    }
    SubmoduleSettings settings;
    for (const QString& name : order) {
        const Section& section = sections[name];
        if (section.path.isEmpty() || settings.urls.contains(section.path)) continue;
        settings.urls.insert(section.path, section.url);
        settings.branches.insert(section.path, section.branch);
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
    if (line.size() < 3) return std::nullopt;
    const QChar status = line[0];
    // Git writes the path as it is: blanks at either end belong to it.
    const QStringView rest = line.sliced(1);
    const qsizetype blank = rest.indexOf(u' ');
    if (blank <= 0) return std::nullopt;
    QStringView path = rest.sliced(blank + 1);
    const qsizetype description = path.lastIndexOf(u" (");
    if ((status == u' ' || status == u'+') && description > 0 && path.endsWith(u')')) path.truncate(description);
    if (path.isEmpty()) return std::nullopt;
    return SubmoduleStatusLine{status, rest.first(blank), path};
}

QList<SubmoduleDetail> parseSubmoduleDetails(QStringView statusOutput, QStringView gitmodulesConfig) {
    const SubmoduleSettings settings = readGitmodulesConfig(gitmodulesConfig);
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

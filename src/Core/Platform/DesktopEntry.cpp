/*
 * Finds applications by their .desktop files and turns an Exec value into a program with an
 * argument list. searchFolders names the folders, find walks them and parses files with read, and
 * commandLine builds the arguments for one path from the entry found. Backslashes are resolved in
 * two layers whose order matters: read undoes the string escapes of the value, and splitExec later
 * undoes those of the quoting. Field codes are filled in after the split, so blanks in a path or
 * name never create extra arguments.
 */
#include "Core/Platform/DesktopEntry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <utility>

namespace {

const QString desktopSuffix = QStringLiteral(".desktop");

// A value's string escapes ("\s", "\n", "\t", "\r", "\\"); any other backslash stays for the Exec quoting.
QString unescapedValue(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar character = value[index];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (character != u'\\' || index + 1 == value.size()) {
            result += character;
            continue;
        }
        switch (value[index + 1].unicode()) {
        case u's': result += u' '; break;
        case u'n': result += u'\n'; break;
        case u't': result += u'\t'; break;
        case u'r': result += u'\r'; break;
        case u'\\': result += u'\\'; break;
        default:
            // Only the backslash is consumed here; the next round copies the character after it. A
            // file's "\\$" becomes "\$" through the case above, which splitExec reduces to "$"
            // inside quotes.
            result += character;
            continue;
        }
        ++index;
    }
    return result;
}

QStringList environmentFolders(const char* variable, const QStringList& fallback) {
    const QString value = qEnvironmentVariable(variable);
    QStringList folders;
    for (const QString& folder : value.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder)) folders.append(folder);  // relative entries are invalid
    }
    // A variable that holds only relative entries counts as unset and gives the fallback.
    return folders.isEmpty() ? fallback : folders;
}

struct ExecArgument {
    QString text;
    // Set by a quote anywhere in the argument; commandLine then passes the whole text on without
    // filling in field codes.
    bool isQuoted = false;
};

// The Exec value split at unquoted blanks; inside double quotes a backslash escapes '"', '`', '$' and '\'.
std::optional<QList<ExecArgument>> splitExec(QStringView exec) {
    QList<ExecArgument> arguments;
    // Empty between arguments. Being optional, it tells "no argument begun" from an argument that
    // is empty, so "" yields an empty argument while a run of blanks yields none.
    std::optional<ExecArgument> current;
    bool inQuotes = false;
    for (qsizetype index = 0; index < exec.size(); ++index) {
        const QChar character = exec[index];
        if (inQuotes) {
            if (character == u'"') {
                // A closing quote does not end the argument, only a blank does: "a b"c d splits
                // into 'a bc' and 'd'.
                inQuotes = false;
            } else if (character == u'\\' && index + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec[index + 1])) {
                current->text += exec[++index];
            } else {
                current->text += character;
            }
        } else if (character == u' ' || character == u'\t') {
            if (current) arguments.append(*std::exchange(current, std::nullopt));
        } else {
            if (!current) current = ExecArgument{};
            if (character == u'"') {
                inQuotes = true;
                current->isQuoted = true;
            } else {
                current->text += character;
            }
        }
    }
    if (inQuotes) return std::nullopt;
    if (current) arguments.append(*current);
    return arguments;
}

}  // namespace

namespace DesktopEntries {

std::optional<DesktopEntry> read(const QString& filePath, const QString& id) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(file.readAll());

    DesktopEntry entry{.id = id, .filePath = filePath};
    QString type;
    bool isHidden = false;
    bool inMainGroup = false;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        // Trimming also removes the carriage return of files with CRLF line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        // Keys are compared whole, so a translated "Name[de]" does not replace the plain Name.
        const QStringView key = line.first(equals).trimmed();
        // Trimmed before unescaping, so a blank written as "\s" at either end of the value
        // survives.
        const QString value = unescapedValue(line.sliced(equals + 1).trimmed());
        if (key == u"Type") type = value;
        else if (key == u"Name") entry.name = value;
        else if (key == u"Exec") entry.exec = value;
        else if (key == u"Hidden") isHidden = value == u"true";
    }
    if (type != u"Application" || isHidden || entry.exec.trimmed().isEmpty()) return std::nullopt;
    return entry;
}

QStringList searchFolders() {
    const QStringList home = environmentFolders("XDG_DATA_HOME", {QDir::homePath() + QStringLiteral("/.local/share")});
    const QStringList system =
        environmentFolders("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    QStringList folders;
    // The home folder comes first because find lets earlier folders win.
    for (const QString& folder : home + system) folders.append(folder + QStringLiteral("/applications"));
    return folders;
}

std::optional<DesktopEntry> find(const QString& appNameOrID, const QStringList& folders) {
    QSet<QString> seenIDs;
    for (const QString& folder : folders) {
        const QDir root(folder);
        // The iterator promises no sorted order, so when two entries in one folder share a Name,
        // either may be the one returned.
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString filePath = files.next();
            // For example "kde/editor.desktop" below the folder gets the id "kde-editor".
            QString id = root.relativeFilePath(filePath);
            id.chop(desktopSuffix.size());
            id.replace(u'/', u'-');
            if (seenIDs.contains(id)) continue;
            // Recorded before the entry is read, so a file that read rejects, such as one with
            // Hidden=true, still hides the same id in later folders. This is how a user's own file
            // can switch off a system entry.
            seenIDs.insert(id);
            const auto entry = read(filePath, id);
            if (!entry) continue;
            if (entry->id.compare(appNameOrID, Qt::CaseInsensitive) == 0 ||
                entry->name.compare(appNameOrID, Qt::CaseInsensitive) == 0)
                return entry;
        }
    }
    return std::nullopt;
}

// With the Exec value 'edit --title %c %i %f', the name "My Editor" and the path "/a b/c.txt", the
// result is the four arguments edit, --title, My Editor and /a b/c.txt; %i disappears.
std::optional<QStringList> commandLine(const DesktopEntry& entry, const QString& path) {
    const auto arguments = splitExec(entry.exec);
    if (!arguments) return std::nullopt;
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QStringList result;
    for (const ExecArgument& argument : *arguments) {
        if (argument.isQuoted) {
            result.append(argument.text);
            continue;
        }
        QString expanded;
        for (qsizetype index = 0; index < argument.text.size(); ++index) {
            const QChar character = argument.text[index];
            // A lone "%" at the end of an argument is kept literally.
            if (character != u'%' || index + 1 == argument.text.size()) {
                expanded += character;
                continue;
            }
            switch (argument.text[++index].unicode()) {
            case u'%': expanded += u'%'; break;
            case u'f':
            case u'F': expanded += path; break;
            case u'u':
            case u'U': expanded += url; break;
            case u'c': expanded += entry.name; break;
            case u'k': expanded += entry.filePath; break;
            default: break;  // the icon and the deprecated codes
            }
        }
        // An argument that was only a dropped code goes with it.
        if (!expanded.isEmpty()) result.append(expanded);
    }
    // The first element is the program. It can be empty only when Exec begins with an empty quoted
    // argument, as unquoted empty ones were dropped above.
    if (result.isEmpty() || result.first().isEmpty()) return std::nullopt;
    return result;
}

}  // namespace DesktopEntries

#include "Core/GitEngine/GitIgnorePatterns.h"

#include "Core/GitEngine/TextLines.h"

namespace {

bool isPatternCharacter(QChar character) {
    switch (character.unicode()) {
    case u'\\':
    case u'*':
    case u'?':
    case u'[':
    case u']':
    case u'!':
    case u'#':
        return true;
    default:
        return false;
    }
}

// What git or the ignore-file writer would trim from the end of a line. A class holds one byte for git,
// so other white space (a no-break space) stays as it is: neither of them trims it.
bool isTrimmedAtLineEnd(QChar character) {
    return character == u' ' || character == u'\t' || TextLines::isLineBreak(character);
}

// `text` with every pattern character escaped and its trailing blanks kept as one-character classes.
QString escaped(QStringView text) {
    qsizetype keptEnd = text.size();
    while (keptEnd > 0 && isTrimmedAtLineEnd(text[keptEnd - 1])) --keptEnd;
    QString result;
    result.reserve(text.size() + 8);
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (index >= keptEnd) {
            result += u'[';
            result += character;
            result += u']';
        } else {
            if (isPatternCharacter(character)) result += u'\\';
            result += character;
        }
    }
    return result;
}

// The path's components, each escaped, after a leading "/" that anchors them at the repository root.
// Empty components ("a//b", a trailing "/") are dropped, as git drops them from a path.
QString anchored(const QString& relativePath) {
    QString result;
    for (const QStringView component : QStringView(relativePath).tokenize(u'/', Qt::SkipEmptyParts)) {
        result += u'/';
        result += escaped(component);
    }
    return result;
}

}  // namespace

namespace GitIgnorePatterns {

QString forPath(const QString& relativePath) { return anchored(relativePath); }

QString forFolder(const QString& relativeFolder) {
    const QString path = anchored(relativeFolder);
    return path.isEmpty() ? QString() : path + u'/';
}

QString forExtension(const QString& extension) {
    return extension.isEmpty() ? QString() : QStringLiteral("*.") + escaped(extension);
}

}  // namespace GitIgnorePatterns

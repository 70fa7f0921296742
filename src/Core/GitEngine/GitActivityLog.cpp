#include "Core/GitEngine/GitActivityLog.h"

#include "Core/Models/CredentialMasking.h"
#include "Core/Models/GraphemeText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHashFunctions>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {

// Control characters, which a font shows as a box or not at all, are never shown as they are. In an output
// the separators of git's formats and -z outputs show as what they mean: a record (ended by NUL, \x1e or
// the group and file separators) ends its line, as one break with a line feed that follows it and none at
// the end, and a field (\x1f) stands apart from the next by a tab. An output keeps its line breaks (a
// carriage return, as progress lines end, becomes one) and tabs. Other controls, and every control in a
// command, which is one line and shows what it was given, are drawn as escapes.
enum class LineBreaks { kept, escaped };

QString withReadableControls(const QString& text, LineBreaks lineBreaks) {
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; };
    if (std::none_of(text.begin(), text.end(), isControl)) return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text[index];
        if (!isControl(c)) {
            shown += c;
            continue;
        }
        if (lineBreaks == LineBreaks::kept) {
            if (c == u'\n' || c == u'\t') {
                shown += c;
                continue;
            }
            if (c == u'\r' || c == u'\0' || (c.unicode() >= 0x1c && c.unicode() <= 0x1e)) {
                if (index + 1 < text.size() && text[index + 1] != u'\n') shown += u'\n';
                continue;
            }
            if (c.unicode() == 0x1f) {
                shown += u'\t';
                continue;
            }
        }
        switch (c.unicode()) {
        case 0x00: shown += u"\\0"; break;
        case u'\n': shown += u"\\n"; break;
        case u'\r': shown += u"\\r"; break;
        case u'\t': shown += u"\\t"; break;
        default: shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        }
    }
    return shown;
}

// Trims the output, masks credentials and keeps the first 600 characters. Only a head of the output is
// masked, since outputs can be megabytes: the head ends at white space, which no URL runs across, and
// is doubled while masking left it too short.
QString snippet(QStringView output) {
    const QStringView trimmed = output.trimmed();
    qsizetype take = 2 * GitActivityLog::maxSnippetCharacters;
    while (true) {
        qsizetype end = std::min(take, trimmed.size());
        while (end < trimmed.size() && !trimmed[end].isSpace()) ++end;
        const QString masked = maskURLCredentials(trimmed.first(end));
        const QString shown = GraphemeText::leading(masked, GitActivityLog::maxSnippetCharacters);
        if (shown.size() < masked.size() || end == trimmed.size())
            return withReadableControls(shown, LineBreaks::kept);
        take *= 2;
    }
}

QString commandText(const QStringList& arguments) {
    const qsizetype shown = std::min<qsizetype>(arguments.size(), GitActivityLog::maxCommandArguments);
    QString text = "git " + arguments.first(shown).join(u' ');
    if (arguments.size() > shown) text += u" \u2026";
    return withReadableControls(maskURLCredentials(text), LineBreaks::escaped);
}

QString repositoryNameOf(const std::optional<QString>& workingFolder) {
    if (!workingFolder) return QStringLiteral("global");
    const QString cleaned = QDir::cleanPath(*workingFolder);
    const QString name = QFileInfo(cleaned).fileName();
    return name.isEmpty() ? cleaned : name;
}

} // namespace

GitCommandLogEntry GitCommandLogEntry::forRun(const QStringList& arguments,
                                              const std::optional<QString>& workingFolder, qint32 exitCode,
                                              qint64 durationMs, QStringView standardOutput,
                                              QStringView standardError) {
    return {QUuid::createUuid(),
            QDateTime::currentDateTimeUtc(),
            repositoryNameOf(workingFolder),
            commandText(arguments),
            exitCode,
            int(std::clamp<qint64>(durationMs, 1, std::numeric_limits<int>::max())),
            snippet(standardOutput),
            snippet(standardError)};
}

size_t qHash(const GitCommandLogEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.id, entry.timestamp, entry.repositoryName, entry.command, entry.exitCode,
                      entry.durationMs, entry.stdoutSnippet, entry.stderrSnippet);
}

bool isLoggedGitRun(const QStringList& arguments, qint32 exitCode) {
    return arguments.isEmpty() || arguments.first() != u"diff" || exitCode != 0;
}

GitActivityLog::GitActivityLog() {
    // The log belongs to the main thread even when a worker thread happens to ask for it first, so the
    // runner's queued hand-over always lands there.
    if (const auto* application = QCoreApplication::instance()) moveToThread(application->thread());
}

GitActivityLog& GitActivityLog::shared() {
    static GitActivityLog log;
    return log;
}

void GitActivityLog::record(const GitCommandLogEntry& entry) {
    Q_ASSERT(QThread::currentThread() == thread());
    m_entries.prepend(entry);
    ++m_recordedCount;
    if (m_entries.size() > maxEntries) m_entries.resize(maxEntries);
    emit entriesChanged();
}

void GitActivityLog::clear() {
    Q_ASSERT(QThread::currentThread() == thread());
    m_entries.clear();
    m_recordedCount = 0;
    emit entriesChanged();
}

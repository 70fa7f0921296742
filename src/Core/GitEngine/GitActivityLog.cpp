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
        if (shown.size() < masked.size() || end == trimmed.size()) return shown;
        take *= 2;
    }
}

QString commandText(const QStringList& arguments) {
    const qsizetype shown = std::min<qsizetype>(arguments.size(), GitActivityLog::maxCommandArguments);
    QString text = "git " + arguments.first(shown).join(u' ');
    if (arguments.size() > shown) text += u" \u2026";
    return maskURLCredentials(text);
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
    if (m_entries.size() > maxEntries) m_entries.resize(maxEntries);
    emit entriesChanged();
}

void GitActivityLog::clear() {
    Q_ASSERT(QThread::currentThread() == thread());
    m_entries.clear();
    emit entriesChanged();
}

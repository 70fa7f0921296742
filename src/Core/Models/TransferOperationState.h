#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// Every field has a default, so designated initialisers may leave any field out.

// The visible record of one long remote operation (fetch, pull, push) while it runs and after it ends.
// The owner sets the changeable fields directly; the only logic is how one progress line updates it.
// Equality only: the record is never put in a set.
struct GitTransferOperationState {
    enum class Status { running, succeeded, failed };

    // The log keeps the newest lines only, so a chatty transfer holds bounded memory.
    static constexpr qsizetype maximumLogLines = 400;

    QUuid id = QUuid::createUuid();
    QUuid repositoryID{};
    QString title{};
    QString commandSummary{};  // the git command line as shown, e.g. "git fetch --all --prune --progress"
    QString symbol{};          // symbol name of the operation's icon
    Status status = Status::running;
    std::optional<double> progressFraction{};  // 0...1; absent until a percentage has been seen
    QString phaseText{};                       // the latest non-empty progress line, trimmed
    QStringList logLines{};                    // oldest first, at most `maximumLogLines`
    std::optional<QString> errorMessage{};     // present only when the transfer failed
    QDateTime startedAt{};
    std::optional<QDateTime> completedAt{};  // absent while running

    // Takes one line of git output: it becomes the phase text, a percentage in it becomes the progress,
    // and it joins the log, replacing the previous line when both are percentage updates of one phase.
    // Credentials in URLs are masked before the line is kept.
    void ingestProgressLine(const QString& line);

    bool operator==(const GitTransferOperationState&) const = default;
};
size_t qHash(GitTransferOperationState::Status, size_t seed = 0) noexcept;

/*
 * Covers the review side of a pull request: its changed files, its line comments, and posting
 * comments, replies and verdicts. Reads fetch one page of up to 100 entries and decode it
 * strictly, so a single malformed entry fails the list. Writes build a small JSON payload, send it
 * and discard the reply; a caller that wants to show the new comment has to fetch again. Paths
 * start from repositoryPath(), which refuses unusable owner or repository names before a request
 * goes out.
 */
#include "Core/GitHub/GitHubService.h"

#include "Core/GitHub/GitHubJsonFields.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace GitHubJsonFields;

namespace {

QString pullPath(qint64 number) { return QStringLiteral("/pulls/") + QString::number(number); }

PRChangedFile changedFile(const QJsonObject& object) {
    // A missing patch becomes empty text, so callers cannot tell "no patch sent" from an empty
    // one. The previous name stays optional and is present only when GitHub sends it.
    return {.filename = requiredString(object, "filename"),
            .previousFilename = optionalString(object, "previous_filename"),
            .status = requiredString(object, "status"),
            .additions = int(requiredInteger(object, "additions")),
            .deletions = int(requiredInteger(object, "deletions")),
            .patch = optionalString(object, "patch").value_or(QString())};
}

PRReviewComment reviewComment(const QJsonObject& object) {
    const auto line = optionalInteger(object, "line");
    const auto originalLine = optionalInteger(object, "original_line");
    // The current line is preferred and the original one is the fallback. With line null and
    // original_line 12 the comment lands on 12; with neither it has no line at all. Testing the
    // optional, not its value, keeps the choice about presence.
    const auto chosenLine = line ? line : originalLine;
    const auto replyTo = optionalInteger(object, "in_reply_to_id");
    // Numeric ids become text in the shared record, both here and for the parent comment, so a
    // reply's parent can be matched by comparing strings.
    return {.id = QString::number(requiredInteger(object, "id")),
            .path = requiredString(object, "path"),
            .line = chosenLine ? std::optional<int>(int(*chosenLine)) : std::nullopt,
            .side = optionalString(object, "side").value_or(QStringLiteral("RIGHT")),
            .authorLogin = requiredString(requiredObject(object, "user"), "login"),
            .body = requiredString(object, "body"),
            .createdAt = requiredString(object, "created_at"),
            .inReplyToID = replyTo ? std::optional<QString>(QString::number(*replyTo)) : std::nullopt,
            .discussionID = std::nullopt};
}

// QJsonDocument does the escaping, so quotes and line breaks in a comment body need no treatment
// before they get here. The anonymous namespace keeps this helper apart from others of the same
// name.
QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace

QList<PRChangedFile> GitHubService::fetchPullRequestFiles(const QString& owner, const QString& repo, qint64 number,
                                                          const QString& token) const {
    const QString path = repositoryPath(owner, repo) + pullPath(number) + QStringLiteral("/files?per_page=100");
    return decodeEach<PRChangedFile>(arrayDocument(send("GET", path, {}, token)), changedFile);
}

QList<PRReviewComment> GitHubService::fetchPullRequestReviewComments(const QString& owner, const QString& repo,
                                                                     qint64 number, const QString& token) const {
    const QString path = repositoryPath(owner, repo) + pullPath(number) + QStringLiteral("/comments?per_page=100");
    return decodeEach<PRReviewComment>(arrayDocument(send("GET", path, {}, token)), reviewComment);
}

void GitHubService::postPullRequestLineComment(const QString& owner, const QString& repo, qint64 number,
                                               const QString& commitSHA, const QString& path, qint64 line,
                                               const QString& side, const QString& body,
                                               const std::optional<qint64>& inReplyToID, const QString& token) const {
    const QString comments = repositoryPath(owner, repo) + pullPath(number) + QStringLiteral("/comments");
    // A reply inherits its place from the comment it answers, so the commit, file, line and side
    // arguments are not used on this branch. Replying to comment 9 of pull request 5 posts to
    // /pulls/5/comments/9/replies with the body alone.
    if (inReplyToID) {
        send("POST", comments + QLatin1Char('/') + QString::number(*inReplyToID) + QStringLiteral("/replies"),
             compact(QJsonObject{{"body", body}}), token);
        return;
    }
    // The file path goes in as plain text: it is a JSON value here, not part of the address, and
    // percent-encoding would change the file it names.
    const QJsonObject payload{{"body", body}, {"commit_id", commitSHA}, {"path", path}, {"line", line}, {"side", side}};
    send("POST", comments, compact(payload), token);
}

void GitHubService::submitPullRequestReview(const QString& owner, const QString& repo, qint64 number,
                                            PRReviewVerdict verdict, const QString& body, const QString& token) const {
    // The event is what makes this a submitted review.
    QJsonObject payload{{"event", rawValue(verdict)}};
    const QString trimmed = body.trimmed();
    // A comment or a request for changes must carry a text; an approval may go without one.
    if (!trimmed.isEmpty()) {
        // The trimmed text is sent, not the original. An approval of only blanks matches no
        // branch, so its payload has no body member.
        payload.insert(QStringLiteral("body"), trimmed);
    } else if (verdict == PRReviewVerdict::comment) {
        payload.insert(QStringLiteral("body"), QStringLiteral("Reviewed via KelvoGit."));
    } else if (verdict == PRReviewVerdict::requestChanges) {
        payload.insert(QStringLiteral("body"), QStringLiteral("Changes requested via KelvoGit."));
    }
    send("POST", repositoryPath(owner, repo) + pullPath(number) + QStringLiteral("/reviews"), compact(payload), token);
}

/*
 * Reads a merge request's diff and discussions into the review models, and writes line comments,
 * replies and verdicts back. The commits that fetchMergeRequestChanges returns in `diffRefs` are
 * what postMergeRequestLineComment needs to place a new thread, and the `discussionID` of a
 * fetched comment is what it needs to answer one. Reads go straight to GitLabTransport::send and
 * are decoded by the helpers here; writes all pass through post, which ignores the reply.
 */
#include "Core/GitLab/GitLabService.h"

#include "Core/GitEngine/TextLines.h"
#include "Core/GitLab/GitLabJSONReader.h"
#include "Core/GitLab/GitLabRequestPaths.h"
#include "Core/GitLab/GitLabTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using namespace GitLabJSONReader;

namespace {

QString mergeRequestURL(const QString& baseURL, const GitLabProjectIdentifier& project, qint64 iid) {
    return GitLabRequestPaths::projectURL(baseURL, project) + QStringLiteral("/merge_requests/%1").arg(iid);
}

// A write whose reply is not read: a longer time-out, no "Accept", and the server judges the token.
void post(const QString& url, const QString& token, const std::optional<QJsonObject>& body) {
    // Without a body the request carries no JSON at all, not an empty object; approving uses this.
    GitLabTransport::send(
        {.method = "POST",
         .url = url,
         .token = token,
         .jsonBody = body ? std::optional(QJsonDocument(*body).toJson(QJsonDocument::Compact)) : std::nullopt,
         .timeout = std::chrono::seconds(60),
         .expectsJSON = false});
}

// Added and removed lines of a patch, which is git's diff: only a line feed ends a line, so a form feed or a
// carriage return inside a changed line starts no line of its own. File headers ("+++", "---") count as
// neither.
std::pair<int, int> countChangedLines(const QString& patch) {
    int additions = 0;
    int deletions = 0;
    for (const QStringView line : TextLines::split(patch)) {
        // Hunk headers ("@@") and context lines (a leading space) match neither test. The lines "
        // a", "-b", "+c", "+d" count as two additions and one deletion.
        if (line.startsWith(u'+') && !line.startsWith(u"+++"))
            ++additions;
        else if (line.startsWith(u'-') && !line.startsWith(u"---"))
            ++deletions;
    }
    return {additions, deletions};
}

PRChangedFile changedFileFrom(const QJsonObject& change) {
    const QString oldPath = string(change, QLatin1StringView("old_path"));
    const QString newPath = string(change, QLatin1StringView("new_path"));
    const bool isNew = boolean(change, QLatin1StringView("new_file"));
    const bool isRenamed = boolean(change, QLatin1StringView("renamed_file"));
    const bool isDeleted = boolean(change, QLatin1StringView("deleted_file"));
    const QString diff = string(change, QLatin1StringView("diff"));
    // The order decides when several flags are set: added wins over deleted, and deleted over
    // renamed. A file both renamed and edited is "renamed", and its edits show only in the line
    // counts.
    const QString status = isNew       ? QStringLiteral("added")
                           : isDeleted ? QStringLiteral("deleted")
                           : isRenamed ? QStringLiteral("renamed")
                                       : QStringLiteral("modified");
    const auto [additions, deletions] = countChangedLines(diff);
    // The file goes by its new path. The old one is kept only for a rename: "a.txt" moved to
    // "b.txt" gives filename "b.txt" and previousFilename "a.txt".
    return PRChangedFile{.filename = newPath,
                         .previousFilename = isRenamed ? std::optional(oldPath) : std::nullopt,
                         .status = status,
                         .additions = additions,
                         .deletions = deletions,
                         .patch = diff};
}

// Where a whole discussion sits in the diff. `line` is empty when the position names none or one
// that lineNumber refuses; `side` is "RIGHT" for the new version and "LEFT" for the old.
struct NoteAnchor {
    QString path;
    std::optional<int> line;
    QString side;
};

// Narrows to int only from 0 to 2147483647. Anything else, such as 3000000000, gives no line
// instead of a wrapped number.
std::optional<int> lineNumber(const std::optional<qint64>& number) {
    if (!number || *number < 0 || *number > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*number);
}

// The first note with a position speaks for the discussion, and later positions are not looked at.
// None is returned when no note has one, as in a general discussion. The path may come back empty
// when the position names neither file; the caller then skips the discussion.
std::optional<NoteAnchor> anchorOf(const QJsonArray& notes) {
    for (const QJsonValue& element : notes) {
        const auto position = optionalObject(object(element), QLatin1StringView("position"));
        if (!position) continue;
        const QString path = optionalString(*position, QLatin1StringView("new_path"))
                                 .value_or(optionalString(*position, QLatin1StringView("old_path")).value_or(QString()));
        // A new line wins even if an old one is given as well: new 12 with old 10 gives 12 on
        // "RIGHT", while old 10 alone gives 10 on "LEFT". With neither, the side is "LEFT" and the
        // line is empty.
        if (const auto newLine = optionalInteger(*position, QLatin1StringView("new_line")))
            return NoteAnchor{path, lineNumber(newLine), QStringLiteral("RIGHT")};
        return NoteAnchor{path, lineNumber(optionalInteger(*position, QLatin1StringView("old_line"))),
                          QStringLiteral("LEFT")};
    }
    return std::nullopt;
}

struct DecodedNote {
    QString id;
    QString body;
    bool isSystem = false;
    QString author;
    QString createdAt;
};

DecodedNote decodedNote(const QJsonObject& note) {
    // The values are dropped on purpose; the calls matter only for how the readers treat a
    // malformed field. anchorOf stops at the first position, so without these lines the positions
    // of later notes would go unread.
    if (const auto position = optionalObject(note, QLatin1StringView("position"))) {
        optionalString(*position, QLatin1StringView("new_path"));
        optionalString(*position, QLatin1StringView("old_path"));
        optionalInteger(*position, QLatin1StringView("new_line"));
        optionalInteger(*position, QLatin1StringView("old_line"));
    }
    return DecodedNote{
        .id = QString::number(integer(note, QLatin1StringView("id"))),
        .body = string(note, QLatin1StringView("body")),
        .isSystem = optionalBoolean(note, QLatin1StringView("system")).value_or(false),
        .author = string(nestedObject(note, QLatin1StringView("author")), QLatin1StringView("username")),
        .createdAt = string(note, QLatin1StringView("created_at")),
    };
}

}  // namespace

// One request yields both the files and the commits. If the reply has no "diff_refs", `diffRefs`
// stays as default-constructed, and a single missing commit becomes an empty string.
GitLabMRChanges GitLabService::fetchMergeRequestChanges(const GitLabProjectIdentifier& project, qint64 iid,
                                                        const QString& baseURL, const QString& token) {
    const QJsonObject envelope = object(GitLabTransport::send(
        {.url = mergeRequestURL(baseURL, project, iid) + QStringLiteral("/changes"), .token = token}));
    GitLabMRChanges result;
    for (const QJsonValue& change : nestedArray(envelope, QLatin1StringView("changes")))
        result.files.append(changedFileFrom(object(change)));
    if (const auto refs = optionalObject(envelope, QLatin1StringView("diff_refs"))) {
        result.diffRefs = {.baseSHA = optionalString(*refs, QLatin1StringView("base_sha")).value_or(QString()),
                           .startSHA = optionalString(*refs, QLatin1StringView("start_sha")).value_or(QString()),
                           .headSHA = optionalString(*refs, QLatin1StringView("head_sha")).value_or(QString())};
    }
    return result;
}

QList<PRReviewComment> GitLabService::fetchMergeRequestDiscussions(const GitLabProjectIdentifier& project,
                                                                   qint64 iid, const QString& baseURL,
                                                                   const QString& token) {
    const QJsonArray discussions = array(GitLabTransport::send(
        {.url = mergeRequestURL(baseURL, project, iid) + QStringLiteral("/discussions?per_page=100"), .token = token}));
    QList<PRReviewComment> comments;
    for (const QJsonValue& element : discussions) {
        const QJsonObject discussion = object(element);
        const QString discussionID = string(discussion, QLatin1StringView("id"));
        const QJsonArray notes = nestedArray(discussion, QLatin1StringView("notes"));
        // Every note is decoded, so a malformed one fails the reply whether or not its discussion is shown.
        QList<DecodedNote> decoded;
        for (const QJsonValue& note : notes) decoded.append(decodedNote(object(note)));
        const auto anchor = anchorOf(notes);
        // General discussions and those without a path are left out here, after their notes have
        // been decoded.
        if (!anchor || anchor->path.isEmpty()) continue;
        // An anchor is found only in a note, and `decoded` has one entry for each note, so the
        // list cannot be empty here. Threads are flat: every later note answers the first. Notes
        // 301, 302 (system) and 303 give 301 with no parent and 303 in reply to 301.
        const QString rootID = decoded.first().id;
        for (qsizetype index = 0; index < decoded.size(); ++index) {
            const DecodedNote& note = decoded[index];
            if (note.isSystem) continue;
            comments.append(PRReviewComment{.id = note.id,
                                            .path = anchor->path,
                                            .line = anchor->line,
                                            .side = anchor->side,
                                            .authorLogin = note.author,
                                            .body = note.body,
                                            .createdAt = note.createdAt,
                                            .inReplyToID = index == 0 ? std::nullopt : std::optional(rootID),
                                            .discussionID = discussionID});
        }
    }
    return comments;
}

void GitLabService::postMergeRequestLineComment(const GitLabProjectIdentifier& project, qint64 iid,
                                                const QString& path, int line, const QString& side,
                                                const GitLabMRDiffRefs& diffRefs, const QString& body,
                                                const std::optional<QString>& discussionID, const QString& baseURL,
                                                const QString& token) {
    const QString discussions = mergeRequestURL(baseURL, project, iid) + QStringLiteral("/discussions");
    // A reply takes its place from the discussion, so `path`, `line`, `side` and `diffRefs` are
    // ignored on this route. The id is encoded because it becomes a segment of the address.
    if (discussionID && !discussionID->isEmpty()) {
        post(discussions + u'/' + GitLabRequestPaths::encodedSegment(*discussionID) + QStringLiteral("/notes"), token,
             QJsonObject{{"body", body}});
        return;
    }
    QJsonObject position{{"position_type", "text"},     {"base_sha", diffRefs.baseSHA},
                         {"start_sha", diffRefs.startSHA}, {"head_sha", diffRefs.headSHA},
                         {"old_path", path},               {"new_path", path}};
    // Exactly one line key is sent, the reverse of the sides anchorOf gives: "LEFT" with 10 sends
    // old_line 10, "RIGHT" with 12 sends new_line 12. The comparison is case-sensitive, so "left"
    // would be sent as a new line.
    position.insert(side == u"LEFT" ? QStringLiteral("old_line") : QStringLiteral("new_line"), line);
    post(discussions, token, QJsonObject{{"body", body}, {"position", position}});
}

void GitLabService::submitMergeRequestReview(const GitLabProjectIdentifier& project, qint64 iid,
                                             PRReviewVerdict verdict, const QString& body, const QString& baseURL,
                                             const QString& token) {
    // Trimmed first, so a body of spaces or line breaks counts as empty in all three cases.
    const QString text = body.trimmed();
    const QString notes = mergeRequestURL(baseURL, project, iid) + QStringLiteral("/notes");
    switch (verdict) {
    case PRReviewVerdict::approve:
        // Approval and note are two requests, in this order. If the approval throws, no note is
        // posted; if the note throws, the approval has already gone through, and calling again
        // would send it a second time.
        post(mergeRequestURL(baseURL, project, iid) + QStringLiteral("/approve"), token, std::nullopt);
        if (!text.isEmpty()) post(notes, token, QJsonObject{{"body", text}});
        return;
    case PRReviewVerdict::comment:
        // An empty comment sends nothing and returns as if it had succeeded.
        if (!text.isEmpty()) post(notes, token, QJsonObject{{"body", text}});
        return;
    case PRReviewVerdict::requestChanges:
        // This verdict is sent as an ordinary note whose text carries the request, so it never
        // goes out empty: without a body a fixed sentence is sent instead.
        post(notes, token,
             QJsonObject{{"body", text.isEmpty() ? QStringLiteral("\u26A0\uFE0F Changes requested via KelvoGit.")
                                                 : QStringLiteral("\u26A0\uFE0F Changes Requested:\n") + text}});
        return;
    }
}

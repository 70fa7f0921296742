/*
 * Holds the logic behind the review and stack records: path and status parsing, display texts for
 * enums, and hashing. Paths are cut at their last "/" by plain string search, with no file access.
 * A kind from detect() later selects its own label, symbol and delimiter. Each enum with a raw
 * value has a text that the hash of that enum is computed from, and the record hashes combine
 * their fields through qHashMulti, reducing optional ones with qHashOptional first.
 */
#include "Core/Models/ReviewStackModels.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Models/ModelHashing.h"
#include "Core/Models/RawValueLookup.h"
#include "Core/Platform/StandardColors.h"

// ---- RichDiffKind

RichDiffKind RichDiffKind::detect(QStringView path) {
    // With no "/" the index is -1, so mid(0) keeps the whole path. Cutting the directories off
    // first keeps a dot in a folder name from counting: "docs.md/LICENSE" has no extension.
    const QStringView lastComponent = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = lastComponent.lastIndexOf(u'.');
    // A trailing dot gives an empty extension and so none(), while a leading dot counts like any
    // other: ".json" gives "json" and is treated as JSON.
    const QString extension = dot < 0 ? QString() : lastComponent.mid(dot + 1).toString().toLower();

    if (extension == u"md" || extension == u"markdown" || extension == u"mdx") return markdown();
    if (extension == u"json" || extension == u"jsonc" || extension == u"geojson" || extension == u"arb")
        return structuredJSON();
    if (extension == u"yml" || extension == u"yaml") return structuredYAML();
    if (extension == u"csv") return tabularCSV(u',');
    if (extension == u"tsv") return tabularCSV(u'\t');
    return none();
}

std::optional<QChar> RichDiffKind::delimiter() const {
    // The other kinds store a null character as their delimiter; testing the kind keeps that
    // filler from reaching a caller as a real separator.
    if (m_kind != Kind::tabularCSV) return std::nullopt;
    return m_delimiter;
}

QString RichDiffKind::previewLabel() const {
    switch (m_kind) {
    case Kind::tabularCSV: return QStringLiteral("Table");
    // A file without a rich preview shares markdown's label; previewSymbol() does tell the two
    // apart.
    case Kind::none:
    case Kind::markdown: return QStringLiteral("Preview");
    case Kind::structuredJSON:
    case Kind::structuredYAML: return QStringLiteral("Structured");
    }
    // There is no default case, so a compiler can warn when a new kind is left out. Reaching this
    // point is undefined behaviour, so each enumerator needs a return above.
    Q_UNREACHABLE();
}

QString RichDiffKind::previewSymbol() const {
    switch (m_kind) {
    case Kind::tabularCSV: return QStringLiteral("tablecells");
    case Kind::none: return QStringLiteral("eye");
    case Kind::markdown: return QStringLiteral("doc.richtext");
    case Kind::structuredJSON:
    case Kind::structuredYAML: return QStringLiteral("list.bullet.indent");
    }
    Q_UNREACHABLE();
}

// ---- PRChangedFile

QString PRChangedFile::fileNameOnly() const {
    // A name without "/" is returned whole, since -1 + 1 is 0; a name ending in "/" gives an empty
    // string.
    return filename.mid(filename.lastIndexOf(u'/') + 1);
}

QString PRChangedFile::directoryPath() const {
    const qsizetype slash = filename.lastIndexOf(u'/');
    // left() with a negative length returns the entire string, so without this test "main.cpp"
    // would be reported as its own directory.
    if (slash < 0) return {};
    const QString directory = filename.left(slash);
    // "./main.cpp" leaves ".", which means the root and is therefore returned as empty, like a
    // path with no directory.
    return directory == u"." ? QString() : directory;
}

FileStatus PRChangedFile::mappedFileStatus() const {
    const QString word = status.toLower();
    if (word == u"added" || word == u"new") return FileStatus::added;
    if (word == u"removed" || word == u"deleted") return FileStatus::deleted;
    if (word == u"renamed") return FileStatus::renamed;
    // An empty or unfamiliar word such as "copied" ends here, so a caller gets a usable status for
    // whatever the service sends.
    return FileStatus::modified;
}

size_t qHash(const PRChangedFile& file, size_t seed) {
    // Equal files must hash alike, so use here only fields that operator== compares as well.
    return qHashMulti(seed, file.filename, qHashOptional(file.previousFilename, seed), file.status,
                      file.additions, file.deletions, file.patch);
}

// ---- PRReviewComment

size_t qHash(const PRReviewComment& comment, size_t seed) {
    return qHashMulti(seed, comment.id, comment.path, qHashOptional(comment.line, seed), comment.side,
                      comment.authorLogin, comment.body, comment.createdAt,
                      qHashOptional(comment.inReplyToID, seed), qHashOptional(comment.discussionID, seed));
}

// ---- PRReviewVerdict

QString rawValue(PRReviewVerdict verdict) {
    // Both id() and qHash() are built on this text, so changing a word changes them too; label()
    // can be reworded without that effect.
    switch (verdict) {
    case PRReviewVerdict::approve: return QStringLiteral("APPROVE");
    case PRReviewVerdict::comment: return QStringLiteral("COMMENT");
    case PRReviewVerdict::requestChanges: return QStringLiteral("REQUEST_CHANGES");
    }
    Q_UNREACHABLE();
}

std::optional<PRReviewVerdict> prReviewVerdictFromRawValue(QStringView text) {
    // The candidates come from allPRReviewVerdictCases(), so a new verdict must be added there too
    // before text can be turned into it.
    return enumFromRawValue<PRReviewVerdict>(allPRReviewVerdictCases(), text);
}

QString id(PRReviewVerdict verdict) {
    return rawValue(verdict);
}

QString label(PRReviewVerdict verdict) {
    switch (verdict) {
    case PRReviewVerdict::approve: return QStringLiteral("Approve");
    case PRReviewVerdict::comment: return QStringLiteral("Comment");
    case PRReviewVerdict::requestChanges: return QStringLiteral("Request Changes");
    }
    Q_UNREACHABLE();
}

QString symbol(PRReviewVerdict verdict) {
    switch (verdict) {
    case PRReviewVerdict::approve: return QStringLiteral("checkmark.circle.fill");
    case PRReviewVerdict::comment: return QStringLiteral("text.bubble.fill");
    case PRReviewVerdict::requestChanges: return QStringLiteral("exclamationmark.bubble.fill");
    }
    Q_UNREACHABLE();
}

QColor tint(PRReviewVerdict verdict) {
    switch (verdict) {
    case PRReviewVerdict::approve: return KelvoTheme::aquamarine();
    case PRReviewVerdict::comment: return StandardColors::accent();
    case PRReviewVerdict::requestChanges: return KelvoTheme::coralSignal();
    }
    Q_UNREACHABLE();
}

size_t qHash(PRReviewVerdict verdict, size_t seed) {
    // Hashes the raw text instead of the enumerator's number, so reordering the enumerators leaves
    // the hash for a given seed unchanged.
    return qHash(rawValue(verdict), seed);
}

// ---- StackedBranchNode

size_t qHash(const StackedBranchNode& node, size_t seed) {
    return qHashMulti(seed, node.branchName, qHashOptional(node.parentBranchName, seed), node.depth,
                      node.commitsAheadOfParent, node.commitsBehindParent, node.isCurrent, node.isTrunk,
                      node.tipShortSHA, node.tipSubject);
}

// ---- FolderBatchRepoResult

QString rawValue(FolderBatchRepoResult::Status status) {
    switch (status) {
    case FolderBatchRepoResult::Status::succeeded: return QStringLiteral("Succeeded");
    case FolderBatchRepoResult::Status::skipped: return QStringLiteral("Skipped");
    case FolderBatchRepoResult::Status::failed: return QStringLiteral("Failed");
    }
    Q_UNREACHABLE();
}

std::optional<FolderBatchRepoResult::Status> folderBatchRepoResultStatusFromRawValue(QStringView text) {
    return enumFromRawValue<FolderBatchRepoResult::Status>(allFolderBatchRepoResultStatusCases(), text);
}

size_t qHash(FolderBatchRepoResult::Status status, size_t seed) {
    return qHash(rawValue(status), seed);
}

size_t qHash(const FolderBatchRepoResult& result, size_t seed) {
    // The id takes part, and a default-built result draws a fresh one. Two results with the same
    // repository, status and message therefore still differ unless one is a copy of the other.
    return qHashMulti(seed, result.id, result.repoName, result.status, result.message);
}

// ---- RestackStepResult

size_t qHash(const RestackStepResult& result, size_t seed) {
    return qHashMulti(seed, result.id, result.branchName, result.ontoBranch, result.succeeded, result.message);
}

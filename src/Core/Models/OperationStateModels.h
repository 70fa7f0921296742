#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <array>
#include <optional>
#include <variant>

// Every field has a default, so designated initialisers may leave any field out (a segment's content is
// always given).

// Which multi-step git operation is in progress in a repository.
enum class RepositoryOperationState { normal, merging, rebasing, cherryPicking, reverting };
QString label(RepositoryOperationState);  // empty for `normal`
size_t qHash(RepositoryOperationState, size_t seed = 0) noexcept;

// A whole-file choice worded for the user: their own version of a conflicted file, or the one coming in.
enum class ConflictSide { mine, theirs };
QString label(ConflictSide);  // "Mine", "Theirs"
// Whether git's "ours" (index stage 2) holds `side` while `state` is in progress. Every choice worded for
// the user goes through here: a rebase replays the user's commits onto the other branch, so during one
// "ours" is that branch and "theirs" the user's own commit.
bool isGitsOurs(ConflictSide side, RepositoryOperationState state);

// How one conflict block is resolved. The raw values are display texts (and the choice's identity).
enum class ConflictResolutionChoice { unresolved, ours, theirs, both, bothReverse, base, custom };
inline constexpr std::array allConflictResolutionChoices{
    ConflictResolutionChoice::unresolved, ConflictResolutionChoice::ours, ConflictResolutionChoice::theirs,
    ConflictResolutionChoice::both, ConflictResolutionChoice::bothReverse, ConflictResolutionChoice::base,
    ConflictResolutionChoice::custom};
QString rawValue(ConflictResolutionChoice);
std::optional<ConflictResolutionChoice> conflictResolutionChoiceFromRawValue(QStringView);
size_t qHash(ConflictResolutionChoice, size_t seed = 0) noexcept;

// How a side's last line ends the file, for a block that ends it. Inside the markers git ends every
// side's last line, giving one that had no line ending its own ("\n", or "\r\n" in a CR LF file), and
// ends the closing marker with a line feed: the working file cannot tell which a side had, its stage can.
enum class ConflictSideEnding {
    lineFeed,                    // the side's last line ends in a line feed
    none,                        // the side has no final line ending
    noneAfterGitsCarriageReturn  // none either, and the carriage return before git's line feed is git's too
};
struct ConflictFileEnding {
    ConflictSideEnding ours = ConflictSideEnding::lineFeed;
    ConflictSideEnding base = ConflictSideEnding::lineFeed;
    ConflictSideEnding theirs = ConflictSideEnding::lineFeed;
    ConflictSideEnding custom = ConflictSideEnding::lineFeed;  // that of the resolution the text was seeded from
    bool operator==(const ConflictFileEnding&) const = default;
};

// One conflict hunk of a working-tree file. Only `choice` and the custom text (`customContent`, and how
// it ends the file) change after the block is built; `customContent` starts as the current side's text,
// so choosing `custom` without editing keeps that side.
struct ConflictBlock {
    QUuid id = QUuid::createUuid();
    int index = 0;      // ordinal within the file, from 1
    int startLine = 0;  // line of the "<<<<<<<" marker, from 1
    int endLine = 0;    // line of the ">>>>>>>" marker, from 1
    QString oursLabel{};
    QString theirsLabel{};
    // Each side's lines joined with "\n", no trailing line feed. A side with no lines is the null string
    // and a side of one empty line the empty (not null) string: the two differ in the file, so a side
    // is tested with `hasLines`, never with isEmpty().
    QString oursContent{};
    std::optional<QString> baseContent{};  // present only for "|||||||"-style conflicts
    QString theirsContent{};
    ConflictResolutionChoice choice = ConflictResolutionChoice::unresolved;
    QString customContent = oursContent;
    // Present when the block ends the file: there the text the block resolves to ends as its last side
    // does (a custom text as the resolution it was seeded from), and an unresolved block with git's line
    // feed.
    std::optional<ConflictFileEnding> fileEnding{};

    // The block's lines as resolved, in the sides' form: the null string when it resolves to no line at
    // all. An unresolved block keeps its two-sided conflict markers (never the base section).
    QString resolvedText() const;
    // What replaces the block in the resolved file: resolvedText(), and where the block ends the file,
    // the end of the file as the chosen side has it.
    QString writtenText() const;
    // How the block ends the file when resolved as `as`; none for a block that does not end it.
    std::optional<ConflictSideEnding> fileEndingAs(ConflictResolutionChoice as) const;
    bool operator==(const ConflictBlock&) const = default;
};
size_t qHash(const ConflictBlock&, size_t seed = 0);
// Whether a side's text (or a block's resolved text) stands for at least one line; see ConflictBlock.
inline bool hasLines(const QString& text) { return !text.isNull(); }

// One conflicted file as the resolver loads it: the three index stages, the working-tree text and that
// text split into unchanged runs and conflict blocks. A plain result: no equality.
struct ConflictFileDocument {
    // One stretch of the working-tree text: a run of lines outside any conflict, or a conflict block.
    struct ConflictSegment {
        struct Common {
            QUuid id = QUuid::createUuid();
            // The run's lines joined with "\n": a stretch of `source`, the text it was read from. Runs
            // share that text rather than each holding a copy, so a large file is not held twice.
            QString source{};
            qsizetype start = 0;
            qsizetype length = -1;  // to the end of `source`
            QStringView text() const;
            bool operator==(const Common& other) const { return id == other.id && text() == other.text(); }
        };
        std::variant<Common, ConflictBlock> content;  // `common` or `conflict`

        QUuid id() const;  // the run's or the block's id
        bool operator==(const ConflictSegment&) const = default;
    };

    // A side (a stage or the working file) larger than this is never read: no one resolves such a file
    // block by block, so it is offered only as whole sides.
    static constexpr qint64 maxTextBytes = 64 * 1024 * 1024;

    QString path{};
    QString baseStageText{};
    QString oursStageText{};
    QString theirsStageText{};
    QString rawWorkingText{};
    QList<ConflictSegment> segments{};
    // False for a binary, unreadable, too large or non-UTF-8 side: it has no blocks to resolve, only a
    // whole side to take.
    bool isText = true;
    // Whether index stages 2 and 3 exist; a side without its stage deleted the file.
    bool hasOursStage = true;
    bool hasTheirsStage = true;
};
size_t qHash(const ConflictFileDocument::ConflictSegment&, size_t seed = 0);

// What happens to one commit of an interactive rebase. The raw value is the verb written to git's todo
// list (and the action's identity).
enum class InteractiveRebaseAction { pick, reword, squash, fixup, drop };
inline constexpr std::array allInteractiveRebaseActions{
    InteractiveRebaseAction::pick, InteractiveRebaseAction::reword, InteractiveRebaseAction::squash,
    InteractiveRebaseAction::fixup, InteractiveRebaseAction::drop};
QString rawValue(InteractiveRebaseAction);
std::optional<InteractiveRebaseAction> interactiveRebaseActionFromRawValue(QStringView);
QString label(InteractiveRebaseAction);
QColor tint(InteractiveRebaseAction);  // `pick` follows the user's accent colour
size_t qHash(InteractiveRebaseAction, size_t seed = 0) noexcept;

// One row of an interactive-rebase plan. Built without a custom message, `customMessage` starts as the
// commit's own subject.
struct InteractiveRebaseEntry {
    QUuid id = QUuid::createUuid();
    QString sha{};
    QString originalSubject{};
    QString authorName{};
    InteractiveRebaseAction action = InteractiveRebaseAction::pick;
    QString customMessage = originalSubject;  // used by `reword` and `squash`

    QString shortSHA() const;
    bool operator==(const InteractiveRebaseEntry&) const = default;
};
size_t qHash(const InteractiveRebaseEntry&, size_t seed = 0);

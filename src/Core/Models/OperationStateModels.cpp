/*
 * Turns conflict blocks into file text and gives the enumerations around them their display texts,
 * raw values, colours and hashes. A block's text starts in resolvedText(), which picks or joins
 * the sides for the current choice. writtenText() then asks fileEndingAs() how the file ends and
 * applies that only to a block that ends the file. A null string stands for no lines and an empty
 * one for one empty line, so the helpers test sides with hasLines and pass null through.
 */
#include "Core/Models/OperationStateModels.h"

#include "Core/Models/ShortCommitID.h"
#include "Core/Platform/StandardColors.h"

#include <QHashFunctions>

namespace {

// Both sides one after the other; a side with no lines adds no blank line.
QString joinSides(const QString& first, const QString& second) {
    // Handing back the other side untouched also covers two sides without lines: the result is
    // then null and still means no line. "a" joined with a side of one empty line gives "a\n",
    // which is two lines.
    if (!hasLines(first)) return second;
    if (!hasLines(second)) return first;
    return first + u'\n' + second;
}

// A side inside the marker form: a side with no lines takes no line between its markers.
QString markerSection(const QString& side) { return hasLines(side) ? side + u'\n' : QString(); }

// `lines` as the end of the file, ending as `ending` says. With no lines left, the line before ends the
// file, with the line feed that joins it to this text.
QString endingTheFile(const QString& lines, ConflictSideEnding ending) {
    // Tested before the ending, so a side without lines gets no line feed of its own even for
    // `lineFeed`. A side of one empty line does get one and becomes "\n".
    if (!hasLines(lines)) return QStringLiteral("");
    switch (ending) {
    case ConflictSideEnding::lineFeed: return lines + u'\n';
    case ConflictSideEnding::none: return lines;
    // Lines are joined with "\n" alone, so the carriage return git added is still the last
    // character: "x\r" is written as "x". Only one is removed, and a text that does not end in one
    // stays as it is.
    case ConflictSideEnding::noneAfterGitsCarriageReturn: return lines.endsWith(u'\r') ? lines.chopped(1) : lines;
    }
    return lines;
}

}  // namespace

QString label(RepositoryOperationState state) {
    switch (state) {
    case RepositoryOperationState::normal: return {};
    case RepositoryOperationState::merging: return QStringLiteral("Merge in Progress");
    case RepositoryOperationState::rebasing: return QStringLiteral("Rebase in Progress");
    case RepositoryOperationState::cherryPicking: return QStringLiteral("Cherry-Pick in Progress");
    case RepositoryOperationState::reverting: return QStringLiteral("Revert in Progress");
    }
    return {};
}

size_t qHash(RepositoryOperationState state, size_t seed) noexcept {
    return qHash(static_cast<int>(state), seed);
}

QString label(ConflictSide side) {
    return side == ConflictSide::mine ? QStringLiteral("Mine") : QStringLiteral("Theirs");
}

bool isGitsOurs(ConflictSide side, RepositoryOperationState state) {
    const bool sidesFlipped = state == RepositoryOperationState::rebasing;
    // The comparison flips the answer during a rebase. `mine` while merging is true != false, so
    // true; `mine` while rebasing is true != true, so false; `theirs` while rebasing is false !=
    // true, so true. Cherry-picks and reverts count as not flipped.
    return (side == ConflictSide::mine) != sidesFlipped;
}

// conflictResolutionChoiceFromRawValue compares against these same texts, so after rewording one
// the old wording no longer reads back as its choice.
QString rawValue(ConflictResolutionChoice choice) {
    switch (choice) {
    case ConflictResolutionChoice::unresolved: return QStringLiteral("Unresolved");
    case ConflictResolutionChoice::ours: return QStringLiteral("Current (Ours)");
    case ConflictResolutionChoice::theirs: return QStringLiteral("Incoming (Theirs)");
    case ConflictResolutionChoice::both: return QStringLiteral("Both (Ours + Theirs)");
    case ConflictResolutionChoice::bothReverse: return QStringLiteral("Both (Theirs + Ours)");
    case ConflictResolutionChoice::base: return QStringLiteral("Common Ancestor (Base)");
    case ConflictResolutionChoice::custom: return QStringLiteral("Custom Edit");
    }
    return {};
}

// Only choices in allConflictResolutionChoices can be found, so a new case must be added to that
// list as well as to rawValue. The match is exact, letter case included.
std::optional<ConflictResolutionChoice> conflictResolutionChoiceFromRawValue(QStringView raw) {
    for (const auto choice : allConflictResolutionChoices)
        if (rawValue(choice) == raw) return choice;
    return std::nullopt;
}

size_t qHash(ConflictResolutionChoice choice, size_t seed) noexcept {
    return qHash(static_cast<int>(choice), seed);
}

QString ConflictBlock::resolvedText() const {
    switch (choice) {
    case ConflictResolutionChoice::ours: return oursContent;
    case ConflictResolutionChoice::theirs: return theirsContent;
    case ConflictResolutionChoice::both: return joinSides(oursContent, theirsContent);
    case ConflictResolutionChoice::bothReverse: return joinSides(theirsContent, oursContent);
    // A block without a base section and one whose base has no lines both resolve to no line, so
    // the choice removes the block's lines.
    case ConflictResolutionChoice::base: return baseContent.value_or(QString());
    case ConflictResolutionChoice::custom: return customContent;
    // Goes on to the marker form, which has no line feed after the closing marker. With "a"
    // against a side without lines, nothing stands between "=======" and ">>>>>>>".
    case ConflictResolutionChoice::unresolved: break;
    }
    // Left unresolved, the block keeps two-sided markers so the file still shows the conflict.
    return QStringLiteral("<<<<<<< ") + oursLabel + u'\n' + markerSection(oursContent) + QStringLiteral("=======\n")
           + markerSection(theirsContent) + QStringLiteral(">>>>>>> ") + theirsLabel;
}

QString ConflictBlock::writtenText() const {
    const QString lines = resolvedText();
    const std::optional<ConflictSideEnding> ending = fileEndingAs(choice);
    // Without a file ending the lines come back with no line feed after them, and null stays null,
    // so whatever joins the segments has to supply the separators and skip blocks without lines.
    return ending ? endingTheFile(lines, *ending) : lines;
}

// Takes the resolution as a parameter instead of reading `choice`, so the ending of a resolution
// can be asked for without selecting it.
std::optional<ConflictSideEnding> ConflictBlock::fileEndingAs(ConflictResolutionChoice as) const {
    if (!fileEnding) return std::nullopt;
    // Both sides end as the one taken second. As git's union merge does, the first keeps the line ending
    // git gave it inside the markers, also when the second has no lines.
    const auto secondOf = [](const QString& second, ConflictSideEnding ending) {
        // With "a" first and "b" second, where the second has no final line ending, the file ends
        // "a\nb". If the second has no lines, the file ends "a\n", even where the first side's own
        // stage had no final line ending.
        return hasLines(second) ? ending : ConflictSideEnding::lineFeed;
    };
    switch (as) {
    case ConflictResolutionChoice::ours: return fileEnding->ours;
    case ConflictResolutionChoice::theirs: return fileEnding->theirs;
    case ConflictResolutionChoice::both: return secondOf(theirsContent, fileEnding->theirs);
    case ConflictResolutionChoice::bothReverse: return secondOf(oursContent, fileEnding->ours);
    case ConflictResolutionChoice::base: return fileEnding->base;
    // This is the stored ending, not one read from customContent: with `lineFeed`, a custom text
    // that already ends in a line feed gets a second one.
    case ConflictResolutionChoice::custom: return fileEnding->custom;
    case ConflictResolutionChoice::unresolved: break;
    }
    return ConflictSideEnding::lineFeed;
}

size_t qHash(const ConflictBlock& block, size_t seed) {
    // The defaults stand in for an absent ending, and the has_value() flags below keep an absent
    // ending or base apart from a present one holding the same values.
    const auto ending = block.fileEnding.value_or(ConflictFileEnding{});
    return qHashMulti(seed, block.id, block.index, block.startLine, block.endLine, block.oursLabel,
                      block.theirsLabel, block.oursContent, block.baseContent.has_value(),
                      block.baseContent.value_or(QString()), block.theirsContent, block.choice,
                      block.customContent, block.fileEnding.has_value(), int(ending.ours), int(ending.base),
                      int(ending.theirs), int(ending.custom));
}

QStringView ConflictFileDocument::ConflictSegment::Common::text() const {
    // For "a\nb\nc" with start 2, a length of -1 becomes 5 - 2 = 3 and gives "b\nc". `start` and
    // `length` must lie within `source`. The view points into that string, so it must not be used
    // after the run and its text are gone.
    return QStringView(source).sliced(start, length < 0 ? source.size() - start : length);
}

QUuid ConflictFileDocument::ConflictSegment::id() const {
    // Works because both alternatives have a field named `id`; a new alternative without one would
    // not compile.
    return std::visit([](const auto& value) { return value.id; }, content);
}

size_t qHash(const ConflictFileDocument::ConflictSegment& segment, size_t seed) {
    using Common = ConflictFileDocument::ConflictSegment::Common;
    // Hashes text() rather than `source` and the offsets, matching Common's equality: runs with
    // the same id and text are equal even when cut from different sources. The leading 0 or 1
    // separates runs from blocks.
    if (const auto* common = std::get_if<Common>(&segment.content))
        return qHashMulti(seed, 0, common->id, common->text());
    return qHashMulti(seed, 1, std::get<ConflictBlock>(segment.content));
}

QString rawValue(InteractiveRebaseAction action) {
    switch (action) {
    case InteractiveRebaseAction::pick: return QStringLiteral("pick");
    case InteractiveRebaseAction::reword: return QStringLiteral("reword");
    case InteractiveRebaseAction::squash: return QStringLiteral("squash");
    case InteractiveRebaseAction::fixup: return QStringLiteral("fixup");
    case InteractiveRebaseAction::drop: return QStringLiteral("drop");
    }
    return {};
}

std::optional<InteractiveRebaseAction> interactiveRebaseActionFromRawValue(QStringView raw) {
    // Only the full verbs match: "pick" is found, while git's short form "p" gives no value.
    for (const auto action : allInteractiveRebaseActions)
        if (rawValue(action) == raw) return action;
    return std::nullopt;
}

QString label(InteractiveRebaseAction action) {
    switch (action) {
    case InteractiveRebaseAction::pick: return QStringLiteral("Pick");
    case InteractiveRebaseAction::reword: return QStringLiteral("Reword");
    case InteractiveRebaseAction::squash: return QStringLiteral("Squash");
    case InteractiveRebaseAction::fixup: return QStringLiteral("Fixup");
    case InteractiveRebaseAction::drop: return QStringLiteral("Drop");
    }
    return {};
}

QColor tint(InteractiveRebaseAction action) {
    switch (action) {
    case InteractiveRebaseAction::pick: return StandardColors::accent();
    // Components are fractions of 1: these come to about 20, 184 and 166 out of 255.
    case InteractiveRebaseAction::reword: return QColor::fromRgbF(0.078f, 0.722f, 0.651f);
    case InteractiveRebaseAction::squash: return QColor::fromRgbF(0.659f, 0.333f, 0.969f);
    case InteractiveRebaseAction::fixup: return QColor::fromRgbF(0.388f, 0.4f, 0.945f);
    case InteractiveRebaseAction::drop: return QColor::fromRgbF(0.96f, 0.42f, 0.341f);
    }
    return {};
}

size_t qHash(InteractiveRebaseAction action, size_t seed) noexcept {
    return qHash(static_cast<int>(action), seed);
}

QString InteractiveRebaseEntry::shortSHA() const {
    return shortCommitID(sha);
}

size_t qHash(const InteractiveRebaseEntry& entry, size_t seed) {
    // The id is random by default, so two entries built separately for one commit normally hash
    // apart, while copies hash alike.
    return qHashMulti(seed, entry.id, entry.sha, entry.originalSubject, entry.authorName, entry.action,
                      entry.customMessage);
}

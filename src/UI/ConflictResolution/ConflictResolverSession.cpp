/*
 * Holds the working copy of one conflicted file between the store, which supplies the document and
 * saves the result, and the views, which redraw on its signals. An edit goes through the rules
 * into m_segments, then into m_output for the block it touched, and only then is a signal sent, so
 * that receivers read counts and markers that match the segments. The full editor works on a
 * separate text, which is filled from the segments on entry and not read back into them. AI
 * answers arrive later and are checked against a copy of the block taken when the question was
 * asked.
 */
#include "UI/ConflictResolution/ConflictResolverSession.h"

#include "Core/State/WorkspaceStore.h"
#include "UI/DiffViewer/DiffView.h"
#include "UI/Support/WhenFinished.h"

#include <QSettings>

using namespace ConflictResolverRules;

QString ConflictResolverSession::title(Mode mode) {
    switch (mode) {
    case Mode::visual3Way: return QStringLiteral("Visual 3-Way");
    case Mode::hunkCards: return QStringLiteral("Hunk Cards");
    case Mode::fullEditor: return QStringLiteral("4-Pane Editor");
    }
    return {};
}

ConflictResolverSession::ConflictResolverSession(WorkspaceStore& store, QString filePath, QObject* parent)
    : QObject(parent), m_store(store), m_filePath(std::move(filePath)) {
    const double fontSize = QSettings().value(DiffView::fontSizeKey, 12.0).toDouble();
    // A stored value that is not a number reads as 0 and so, like any size outside 6 to 48, gives
    // 12.
    m_fontSize = fontSize >= 6 && fontSize <= 48 ? fontSize : 12.0;
    // First among the receivers, so every view that redraws on a change already sees the new answer.
    for (const auto signal : {&ConflictResolverSession::changed, &ConflictResolverSession::outputChanged})
        connect(this, signal, this, [this] { m_manualTextHasMarkers.reset(); });
    connect(&m_store, &WorkspaceStore::activeConflictDocumentChanged, this, [this] {
        // Each arrival of this file's document starts the working copy afresh.
        if (document()) syncFromDocument();
        // Sent also when the active document is no longer this file's, because document() and
        // canSave() then change their answers while the working copy stays.
        emit changed();
    });
    // The document may have reached the store before the connection above was made.
    syncFromDocument();
}

std::optional<ConflictFileDocument> ConflictResolverSession::document() const {
    const auto& document = m_store.activeConflictDocument();
    if (!document || document->path != m_filePath) return std::nullopt;
    return document;
}

bool ConflictResolverSession::isTextDocument() const {
    const auto loaded = document();
    return loaded && loaded->isText;
}

std::optional<ConflictResolverSession::AIRationale> ConflictResolverSession::aiRationale(const QUuid& blockID) const {
    const auto found = m_aiRationales.constFind(blockID);
    if (found == m_aiRationales.cend()) return std::nullopt;
    return *found;
}

QString ConflictResolverSession::finalContentToSave() const {
    return m_mode == Mode::fullEditor ? m_manualOutputText : assembledOutput(m_segments);
}

// The pointer leads into m_segments, so it must not be kept across a change of that list.
const ConflictBlock* ConflictResolverSession::conflictBlock(int position) const {
    const int segment = m_output.segmentOfBlock(position);
    return segment < 0 ? nullptr : std::get_if<ConflictBlock>(&m_segments[segment].content);
}

bool ConflictResolverSession::hasUnresolvedMarkers() const {
    if (m_mode != Mode::fullEditor) return m_output.hasMarkers();
    // The answer stays until the next changed or outputChanged, so code that writes
    // m_manualOutputText must send one of them afterwards.
    if (!m_manualTextHasMarkers) m_manualTextHasMarkers = ConflictResolverRules::hasUnresolvedMarkers(m_manualOutputText);
    return *m_manualTextHasMarkers;
}

// The test looks at markers, not at the count of resolved blocks: text cleaned up by hand in the
// editor can be saved while its blocks are still unresolved.
bool ConflictResolverSession::canSave() const { return isTextDocument() && !hasUnresolvedMarkers(); }

// Replaces all choices and typed text, but leaves the mode, the toggles and the AI requests in
// flight alone. The index is reset from the new segments before the signal goes out, since views
// read both.
void ConflictResolverSession::syncFromDocument() {
    const auto loaded = document();
    if (!loaded) return;
    m_segments = loaded->segments;
    m_output.reset(m_segments);
    m_manualOutputText = loaded->rawWorkingText;
    m_hasInitializedSegments = true;
    m_focusedConflictIndex = 0;
    emit changed();
}

void ConflictResolverSession::setMode(Mode mode) {
    // Without this return, choosing the editor again while in it would replace the typed text with
    // the assembled one.
    if (mode == m_mode) return;
    m_mode = mode;
    // The editor starts from the choices made so far.
    if (mode == Mode::fullEditor) m_manualOutputText = assembledOutput(m_segments);
    emit changed();
}

void ConflictResolverSession::useStage(bool ours) {
    const auto loaded = document();
    if (!loaded) return;
    // Writing the missing stage's empty text would stage an empty file where the side deleted it.
    if (!(ours ? loaded->hasOursStage : loaded->hasTheirsStage)) {
        takeWholeSide(ours);
        return;
    }
    // The mode comes first because entering the editor fills the text from the segments, which
    // would overwrite the stage's text.
    setMode(Mode::fullEditor);
    m_manualOutputText = ours ? loaded->oursStageText : loaded->theirsStageText;
    // Needed besides the signal from setMode, which went out before the stage's text was set, or
    // not at all if the editor was already open.
    emit changed();
}

void ConflictResolverSession::setManualOutputText(const QString& text) {
    if (text == m_manualOutputText) return;
    m_manualOutputText = text;
    emit outputChanged();
}

void ConflictResolverSession::setShowBaseStages(bool show) {
    m_showBaseStages = show;
    emit changed();
}

void ConflictResolverSession::setCollapseUnchanged(bool collapse) {
    m_collapseUnchanged = collapse;
    emit changed();
}

void ConflictResolverSession::jumpToConflict(int delta) {
    // With at least one block the wrapped index is in range, so the block looked up for the scroll
    // below exists.
    if (conflictCount() == 0) return;
    m_focusedConflictIndex = wrappedConflictIndex(m_focusedConflictIndex, delta, conflictCount());
    emit changed();
    emit scrollRequested(conflictBlock(m_focusedConflictIndex)->id);
}

void ConflictResolverSession::setFocusedConflictIndex(int index) {
    if (index == m_focusedConflictIndex) return;
    m_focusedConflictIndex = index;
    emit changed();
}

// Unlike setFocusedConflictIndex, this signals even when the focus stays the same, so a click on
// the focused block scrolls back to it.
void ConflictResolverSession::focusBlock(const QUuid& blockID) {
    if (const auto position = conflictPosition(m_segments, blockID)) m_focusedConflictIndex = *position;
    emit changed();
    emit scrollRequested(blockID);
}

// The change may touch only the block at segmentIndex, as no other block is read into the index
// again.
void ConflictResolverSession::changeBlock(int segmentIndex, const std::function<void(Segments&)>& change) {
    change(m_segments);
    m_output.update(m_segments, segmentIndex);
    emit changed();
}

void ConflictResolverSession::applyChoiceToAll(ConflictResolutionChoice choice) {
    ConflictResolverRules::applyChoiceToAll(m_segments, choice);
    // Choices do not alter which segments are blocks, so the positions stay valid while each block
    // is read again; one signal then covers them all.
    for (int position = 0; position < conflictCount(); ++position)
        m_output.update(m_segments, m_output.segmentOfBlock(position));
    emit changed();
}

void ConflictResolverSession::setBlockChoice(ConflictResolutionChoice choice, int segmentIndex) {
    changeBlock(segmentIndex, [=](Segments& segments) { ConflictResolverRules::setBlockChoice(segments, segmentIndex, choice); });
}

void ConflictResolverSession::clickOursRibbon(int segmentIndex) {
    // The range is checked here because the current choice is read from the segment before any
    // rule sees the index.
    if (segmentIndex < 0 || segmentIndex >= m_segments.size()) return;
    const auto* block = std::get_if<ConflictBlock>(&m_segments[segmentIndex].content);
    if (block) setBlockChoice(choiceAfterOursRibbon(block->choice), segmentIndex);
}

void ConflictResolverSession::clickTheirsRibbon(int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= m_segments.size()) return;
    const auto* block = std::get_if<ConflictBlock>(&m_segments[segmentIndex].content);
    if (block) setBlockChoice(choiceAfterTheirsRibbon(block->choice), segmentIndex);
}

void ConflictResolverSession::beginCustomEdit(int segmentIndex) {
    changeBlock(segmentIndex, [=](Segments& segments) { ConflictResolverRules::beginCustomEdit(segments, segmentIndex); });
}

void ConflictResolverSession::chooseForBlock(ConflictResolutionChoice choice, int segmentIndex) {
    // Setting the choice to custom directly would skip the seeding of the custom text.
    if (choice == ConflictResolutionChoice::custom)
        beginCustomEdit(segmentIndex);
    else
        setBlockChoice(choice, segmentIndex);
}

// Does not use changeBlock, which would send changed and make the views redraw on each edit of the
// text.
void ConflictResolverSession::setCustomContent(int segmentIndex, const QString& text) {
    ConflictResolverRules::setCustomContent(m_segments, segmentIndex, text);
    m_output.update(m_segments, segmentIndex);
    emit outputChanged();
}

void ConflictResolverSession::resolveBlockWithAI(int segmentIndex) {
    if (segmentIndex < 0 || segmentIndex >= m_segments.size()) return;
    const auto* found = std::get_if<ConflictBlock>(&m_segments[segmentIndex].content);
    // A block whose request is still running is not asked about again.
    if (!found || m_resolvingBlockIDs.contains(found->id)) return;
    // A copy, because m_segments may change or be replaced before the answer comes; applyAIMerge
    // compares the block with it.
    const ConflictBlock asked = *found;
    m_resolvingBlockIDs.insert(asked.id);
    emit changed();
    whenFinished(this, m_store.resolveConflictBlockWithAI(m_filePath, asked),
        [this, asked, segmentIndex](const AIConflictResolutionResult& result) {
            if (applyAIMerge(m_segments, segmentIndex, asked, result.mergedCode)) m_output.update(m_segments, segmentIndex);
            // The rationale is kept even when the merge was refused as stale, and the block stops
            // being shown as resolving in either case.
            m_aiRationales.insert(asked.id, {result.rationale, result.usedLLM});
            m_resolvingBlockIDs.remove(asked.id);
            emit changed();
        });
}

// The flag stays set across all requests of the run and is cleared in resolveNextWithAI once no
// segment is left to ask about.
void ConflictResolverSession::resolveAllWithAI() {
    if (m_isResolvingAllWithAI) return;
    m_isResolvingAllWithAI = true;
    emit changed();
    resolveNextWithAI(0);
}

// One block at a time, in file order, so at most one request of the run is in flight; each index is read
// from the current state, so blocks resolved by hand meanwhile are skipped.
void ConflictResolverSession::resolveNextWithAI(int index) {
    for (; index < m_segments.size(); ++index) {
        const auto* block = std::get_if<ConflictBlock>(&m_segments[index].content);
        // For run, block, run, block, the first call asks about segment 1 and returns; its answer
        // resumes at 2, passes over the run and asks about 3, and the answer to that ends the loop
        // at 4.
        if (!block || block->choice != ConflictResolutionChoice::unresolved) continue;
        const ConflictBlock asked = *block;
        m_resolvingBlockIDs.insert(asked.id);
        emit changed();
        whenFinished(this, m_store.resolveConflictBlockWithAI(m_filePath, asked),
            [this, asked, index](const AIConflictResolutionResult& result) {
                m_resolvingBlockIDs.remove(asked.id);
                if (applyAIMerge(m_segments, index, asked, result.mergedCode)) m_output.update(m_segments, index);
                m_aiRationales.insert(asked.id, {result.rationale, result.usedLLM});
                // The run goes on whether or not the merge was stored. It does not turn back, so a
                // block cleared behind it stays unresolved.
                resolveNextWithAI(index + 1);
            });
        return;
    }
    m_isResolvingAllWithAI = false;
    emit changed();
}

QFuture<bool> ConflictResolverSession::save() {
    // A refused call gets a finished future holding false, so callers handle it like a failed
    // save.
    if (!canSave() || m_isSaving) return QtFuture::makeReadyFuture(false);
    m_isSaving = true;
    emit changed();
    QFuture<bool> saved = m_store.saveResolvedConflict(m_filePath, finalContentToSave(), /*stageFile*/ true);
    whenFinished(this, saved, [this](bool) {
        // Cleared whatever the result, so that a failed save can be tried again. The sheet is not
        // asked to close here; the caller learns the outcome from the returned future.
        m_isSaving = false;
        emit changed();
    });
    return saved;
}

// Neither reads nor changes the working copy, so choices made in the blocks play no part; the
// request to close goes out without waiting for a result from the store.
void ConflictResolverSession::takeWholeSide(bool ours) {
    m_store.resolveConflictWithStage(m_filePath, ours);
    emit dismissRequested();
}

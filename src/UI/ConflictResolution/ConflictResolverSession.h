#pragma once

#include "UI/ConflictResolution/ConflictResolverRules.h"
#include "UI/ConflictResolution/ResolvedOutputIndex.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <array>
#include <functional>

#include <optional>

class WorkspaceStore;

// The resolver's working state for one conflicted file: its own copy of the file's segments and every
// choice made in it, the view mode, the display toggles, the focus and the AI merges in flight. Nothing
// reaches the disk until save(). The views read it and call its operations; `changed` tells them to redraw.
class ConflictResolverSession final : public QObject {
    Q_OBJECT
public:
    enum class Mode { visual3Way, hunkCards, fullEditor };
    static constexpr std::array allModes{Mode::visual3Way, Mode::hunkCards, Mode::fullEditor};
    static QString title(Mode mode);

    struct AIRationale {
        QString text;
        bool usedLLM = false;
    };

    ConflictResolverSession(WorkspaceStore& store, QString filePath, QObject* parent = nullptr);

    const QString& filePath() const { return m_filePath; }
    // The store's document while it is this file's.
    std::optional<ConflictFileDocument> document() const;
    bool isLoaded() const { return document().has_value(); }
    bool isTextDocument() const;

    const ConflictResolverRules::Segments& segments() const { return m_segments; }
    Mode mode() const { return m_mode; }
    const QString& manualOutputText() const { return m_manualOutputText; }
    bool hasInitializedSegments() const { return m_hasInitializedSegments; }
    bool showBaseStages() const { return m_showBaseStages; }
    bool collapseUnchanged() const { return m_collapseUnchanged; }
    int focusedConflictIndex() const { return m_focusedConflictIndex; }
    bool isResolving(const QUuid& blockID) const { return m_resolvingBlockIDs.contains(blockID); }
    std::optional<AIRationale> aiRationale(const QUuid& blockID) const;
    bool isResolvingAllWithAI() const { return m_isResolvingAllWithAI; }
    qreal fontSize() const { return m_fontSize; }

    QList<ConflictBlock> conflictBlocks() const { return ConflictResolverRules::conflictBlocks(m_segments); }
    int conflictCount() const { return m_output.blockCount(); }
    // The block at `position` among the blocks; none when there is no such block.
    const ConflictBlock* conflictBlock(int position) const;
    int resolvedCount() const { return m_output.resolvedCount(); }
    // What each segment adds to the resolved file (lines, line numbers, markers), kept up to date by every
    // change, so that views read it without assembling the file.
    const ResolvedOutputIndex& output() const { return m_output; }
    QString finalContentToSave() const;
    bool hasUnresolvedMarkers() const;
    // A loaded text document whose output holds no marker.
    bool canSave() const;

    void syncFromDocument();
    void setMode(Mode mode);
    // Enters the editor with one whole stage as the result (a file without blocks); a stage that is missing
    // deleted the file, and choosing it removes the file instead (takeWholeSide).
    void useStage(bool ours);
    void setManualOutputText(const QString& text);
    void setShowBaseStages(bool show);
    void setCollapseUnchanged(bool collapse);
    void jumpToConflict(int delta);
    void setFocusedConflictIndex(int index);
    // The rail's click: focus the block and scroll to it.
    void focusBlock(const QUuid& blockID);

    void applyChoiceToAll(ConflictResolutionChoice choice);
    void setBlockChoice(ConflictResolutionChoice choice, int segmentIndex);
    void clickOursRibbon(int segmentIndex);
    void clickTheirsRibbon(int segmentIndex);
    void beginCustomEdit(int segmentIndex);
    // A choice button of a block: "Edit" begins a custom edit, any other sets its choice.
    void chooseForBlock(ConflictResolutionChoice choice, int segmentIndex);
    void setCustomContent(int segmentIndex, const QString& text);
    void resolveBlockWithAI(int segmentIndex);
    void resolveAllWithAI();

    // Writes and stages the output; resolves to whether it was saved. A second call while one runs does
    // nothing.
    QFuture<bool> save();
    // From save() until the store has answered: the footer offers neither Save nor Cancel meanwhile.
    bool isSaving() const { return m_isSaving; }
    // Takes one index stage whole through the store (git's :2 when `ours`, else :3) and asks the sheet to
    // close.
    void takeWholeSide(bool ours);

signals:
    void changed();
    // Only the text of a custom block changed: editors already show it.
    void outputChanged();
    void scrollRequested(const QUuid& blockID);
    // The file was resolved through the store: the sheet has nothing left to show.
    void dismissRequested();

private:
    // Makes `change` to the block at `segmentIndex` and reads that block into the output index again.
    void changeBlock(int segmentIndex, const std::function<void(ConflictResolverRules::Segments&)>& change);
    void resolveNextWithAI(int index);

    WorkspaceStore& m_store;
    QString m_filePath;
    ConflictResolverRules::Segments m_segments;
    ResolvedOutputIndex m_output;
    Mode m_mode = Mode::visual3Way;
    QString m_manualOutputText;
    // Whether the editor's text still holds a marker: every view asks on every paint, and the answer needs
    // the whole text; it is worked out again after the next change.
    mutable std::optional<bool> m_manualTextHasMarkers;
    bool m_hasInitializedSegments = false;
    bool m_showBaseStages = true;
    bool m_collapseUnchanged = true;
    int m_focusedConflictIndex = 0;
    QSet<QUuid> m_resolvingBlockIDs;
    QHash<QUuid, AIRationale> m_aiRationales;
    bool m_isResolvingAllWithAI = false;
    bool m_isSaving = false;
    qreal m_fontSize = 12;
};

#pragma once

#include "Core/Models/ReviewStackModels.h"
#include "Core/Models/WorkingCopyModels.h"
#include "UI/DiffViewer/DiffStagingActions.h"

#include <QWidget>

#include <optional>

class ElidedLabel;
class FileStatusBadge;
class GiveWayLadder;
class LineCountCapsule;
class OverflowMenuButton;
class QComboBox;
class QPushButton;
class QToolButton;
class SegmentedControl;
class WorkspaceStore;

// The toolbar above a file's diff: the file's status, name and folder, its line counts, the SVG and rich
// preview switches, and (unless an image comparison is shown) the staging button for the picked lines, the
// whitespace, context and layout settings shared by every diff, and for working-copy files the buttons
// that open the file in the editor or the diff tool. A narrow header gives way in this order: the context
// picker's shorter labels, the layout picker's symbols, the preview pickers' symbols, then a "…" menu that
// holds the whitespace, editor and diff-tool buttons.
class DiffHeaderView final : public QWidget {
    Q_OBJECT
public:
    // The context picker's entries; "Full file" shows the whole file.
    static constexpr int fullFileContextLines = 99;

    DiffHeaderView(WorkspaceStore& store, QWidget* parent = nullptr);

    // What the header shows: the file, whether it is shown as an image, the two switches and the lines picked.
    void show(const FileChange& file, bool allowsStagingActions, bool showsVisualImage, bool svgShowsCode,
              bool showsRichPreview, const QSet<QUuid>& selectedLineIDs);

signals:
    void svgShowsCodeChanged(bool showsCode);
    void richPreviewChanged(bool on);
    // The staging button was pressed; the view removes the lines from its selection, then calls the store.
    void selectedLinesActionRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The settings buttons' symbols, in the colours of the appearance in force.
    void refreshSymbols();
    void followStore();
    void placeSettingsButtons();

    WorkspaceStore& m_store;
    std::optional<FileChange> m_file;
    std::optional<DiffStagingActions::Button> m_selectedLinesButton;
    FileStatusBadge* m_badge;
    ElidedLabel* m_name;
    ElidedLabel* m_folder;
    LineCountCapsule* m_counts;
    SegmentedControl* m_svgPicker;
    SegmentedControl* m_richPicker;
    QWidget* m_settingsGroup;
    QPushButton* m_linesButton;
    QToolButton* m_whitespace;
    QComboBox* m_context;
    SegmentedControl* m_layoutPicker;
    QToolButton* m_editor;
    QToolButton* m_diffTool;
    OverflowMenuButton* m_overflow;
    bool m_allowsStagingActions = false;
    bool m_overflowing = false;
    GiveWayLadder* m_ladder;
};

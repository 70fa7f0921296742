#pragma once

#include <QDialog>

class ArchiveExportPane;
class PatchesPane;
class QStackedWidget;
class SegmentedControl;
class WorkspaceStore;

// Patches and archives of the active repository, in two modes chosen in the header: "Patches (.patch)"
// (PatchesPane) and "Export Archive" (ArchiveExportPane). Switching modes keeps what each mode holds; a
// patch that applied closes the sheet.
class PatchesAndArchiveSheet final : public QDialog {
public:
    explicit PatchesAndArchiveSheet(WorkspaceStore& store, QWidget* parent = nullptr);

    PatchesPane& patches() const { return *m_patches; }
    ArchiveExportPane& archive() const { return *m_archive; }
    void showMode(int mode);

private:
    SegmentedControl* m_mode;
    QStackedWidget* m_content;
    PatchesPane* m_patches;
    ArchiveExportPane* m_archive;
};

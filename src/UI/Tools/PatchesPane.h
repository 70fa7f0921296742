#pragma once

#include <QWidget>

#include <optional>

class QCheckBox;
class QHBoxLayout;
class ElidedLabel;
class QPlainTextEdit;
class QPushButton;
class WorkspaceStore;

// The patches mode of the patches and archive sheet: save the working copy, the staged changes or a
// commit as a patch file; choose a patch file, see git's dry run of it, and apply it to the working copy
// or as commits. Emits `applied` after a patch applied, so the sheet can close.
class PatchesPane final : public QWidget {
    Q_OBJECT
public:
    explicit PatchesPane(WorkspaceStore& store, QWidget* parent = nullptr);

    // Asks for a patch file with the desktop's open dialog, then uses it.
    void choosePatchFile();
    // Selects `path` and starts its dry run; the preview shows the latest finished one.
    void usePatchFile(const QString& path);
    void applySelectedPatch();

signals:
    void applied();

private:
    QWidget* buildCreateCard();
    QWidget* buildApplyCard();
    // The commit the commit button exports: the one the sheet was opened for, else the newest loaded.
    std::optional<QString> commitSHA() const;
    void showCommitButton();

    WorkspaceStore& m_store;
    std::optional<QString> m_selectedPatchPath;
    QPushButton* m_commitButton;
    ElidedLabel* m_fileName;
    QPlainTextEdit* m_preview;
    QCheckBox* m_applyAsCommit;
    QPushButton* m_applyButton;
};

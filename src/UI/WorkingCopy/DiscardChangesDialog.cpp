#include "UI/WorkingCopy/DiscardChangesDialog.h"

#include "Core/State/WorkspaceStore.h"

#include <QPushButton>

bool DiscardChangesDialog::deletesFile(const FileChange& file) {
    // An added file is new on either side: staged, or only marked to be added and so listed unstaged.
    return file.status == FileStatus::untracked || file.status == FileStatus::added;
}

DiscardChangesDialog::DiscardChangesDialog(WorkspaceStore& store, const FileChange& file, QWidget* parent)
    : ConfirmationDialog(QStringLiteral("Discard Changes"), parent) {
    setObjectName(QStringLiteral("discardChangesDialog"));
    setHeading(QStringLiteral("Discard changes to \u201C%1\u201D?").arg(file.fileName()));
    setMessage(deletesFile(file)
                   ? QStringLiteral("\u201C%1\u201D will be deleted from disk. This cannot be undone.").arg(file.path)
                   : QStringLiteral("The changes to \u201C%1\u201D will be lost. This cannot be undone.").arg(file.path));
    WorkspaceStore* target = &store;
    addChoice(QStringLiteral("Discard Changes"), QStringLiteral("discardButton"), ChoiceRole::destructive,
              [target, file] { target->discardFile(file); });
    // Return must not discard by accident.
    addChoice(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), ChoiceRole::cancel)->setDefault(true);
}

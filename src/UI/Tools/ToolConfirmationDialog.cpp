/*
 * Fills the shared confirmation dialog with one destructive choice and a Cancel, and offers a
 * function that shows it without blocking.
 */
#include "UI/Tools/ToolConfirmationDialog.h"

ToolConfirmationDialog::ToolConfirmationDialog(const QString& heading, const QString& message,
                                               const QString& confirmCaption, std::function<void()> action,
                                               QWidget* parent)
    : ConfirmationDialog(heading, parent) {
    setObjectName(QStringLiteral("toolConfirmationDialog"));
    setHeading(heading);
    setMessage(message);
    addChoice(confirmCaption, "confirmButton", ChoiceRole::destructive, std::move(action));
    addChoice(QStringLiteral("Cancel"), "cancelButton", ChoiceRole::cancel);
}

void confirmToolAction(QWidget* parent, const QString& heading, const QString& message, const QString& confirmCaption,
                       std::function<void()> action) {
    auto* dialog = new ToolConfirmationDialog(heading, message, confirmCaption, std::move(action), parent);
    // Without this the closed dialog would stay in memory until its parent is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the action runs later, if at all, and must own whatever it uses.
    dialog->open();
}

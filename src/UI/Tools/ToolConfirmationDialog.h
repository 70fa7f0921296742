#pragma once

#include "UI/Dialogs/ConfirmationDialog.h"

#include <functional>

// A question before a change that cannot be taken back (removing a submodule, replacing a hook): the
// confirming choice runs `action`, Cancel and Escape do nothing.
class ToolConfirmationDialog final : public ConfirmationDialog {
public:
    ToolConfirmationDialog(const QString& heading, const QString& message, const QString& confirmCaption,
                           std::function<void()> action, QWidget* parent);
};

// Asks window-modally over `parent`; the dialog deletes itself when closed.
void confirmToolAction(QWidget* parent, const QString& heading, const QString& message, const QString& confirmCaption,
                       std::function<void()> action);

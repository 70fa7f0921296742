#pragma once

#include "Core/Platform/SaveFileChooser.h"

#include <QPointer>
#include <QWidget>

// The desktop's save dialog, window-modal over `window`, proposing the request's file name in the home
// folder.
class SaveFileDialogChooser final : public SaveFileChooser {
public:
    explicit SaveFileDialogChooser(QWidget& window) : m_window(&window) {}

    std::optional<QString> chooseSaveLocation(const Request& request) override;

private:
    QPointer<QWidget> m_window;
};

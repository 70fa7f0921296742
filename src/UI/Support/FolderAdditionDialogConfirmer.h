#pragma once

#include "Core/Platform/FolderAdditionConfirmer.h"

#include <QPointer>
#include <QWidget>

// A question over `window` that names the folder in full and adds it only on "Add Repository"; Escape and
// "Cancel" (the default) leave the library as it is.
class FolderAdditionDialogConfirmer final : public FolderAdditionConfirmer {
public:
    explicit FolderAdditionDialogConfirmer(QWidget& window) : m_window(&window) {}

    bool confirmAddingFolder(const QString& path) override;

private:
    QPointer<QWidget> m_window;
};

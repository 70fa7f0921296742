/*
 * Runs the save dialog and waits for its result.
 */
#include "UI/Support/SaveFileDialogChooser.h"

#include <QDir>
#include <QFileDialog>

std::optional<QString> SaveFileDialogChooser::chooseSaveLocation(const Request& request) {
    const QString proposed = QDir::home().filePath(request.proposedFileName);
    const QString path = QFileDialog::getSaveFileName(m_window, QString(), proposed, request.nameFilters.join(u";;"));
    // Qt reports a cancelled dialog as an empty path.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

#include "Core/State/WorkspaceStore.h"

#include <QTimer>

void WorkspaceStore::showToast(const QString& title, const QString& symbol, bool isError) {
    const ToastMessage shown{.title = title, .symbol = symbol, .isError = isError};
    setToast(shown);
    // No queue and no cancelling: a timer that finds another toast leaves it its own full lifetime.
    QTimer::singleShot(toastLifetime, Qt::PreciseTimer, this, [this, id = shown.id] {
        if (m_toast && m_toast->id == id) setToast(std::nullopt);
    });
}

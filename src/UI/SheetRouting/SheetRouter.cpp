#include "UI/SheetRouting/SheetRouter.h"

#include "UI/SheetRouting/SheetRoutes.h"

SheetRouter::SheetRouter(WorkspaceStore& store, QWidget* window)
    : QObject(window), m_store(store), m_window(window), m_routes(applicationSheetRoutes()) {
    for (const SheetRoute& route : m_routes) route.watch(m_store, this, [this] { reconcile(); });
    reconcile();
}

QString SheetRouter::presentedSheetName() const {
    if (!m_presented.sheet) return {};
    return m_routes[m_presented.routeIndex].sheetName;
}

void SheetRouter::reconcile() {
    // Building or closing a sheet may change store properties, which calls back in here: such a call
    // only asks for one more pass.
    if (m_isReconciling) {
        m_needsAnotherPass = true;
        return;
    }
    m_isReconciling = true;
    do {
        m_needsAnotherPass = false;
        reconcileOnce();
    } while (m_needsAnotherPass);
    m_isReconciling = false;
}

void SheetRouter::reconcileOnce() {
    if (m_presented.sheet) {
        const auto request = m_routes[m_presented.routeIndex].request(m_store);
        if (request == m_presented.identity) return;
        // Cleared, or another item asked for: this sheet goes; the other item gets a sheet of its own.
        closePresented();
    }
    for (qsizetype index = 0; index < m_routes.size(); ++index) {
        if (const auto request = m_routes[index].request(m_store)) {
            present(index, *request);
            return;
        }
    }
}

void SheetRouter::present(qsizetype routeIndex, const QString& identity) {
    QDialog* sheet = m_routes[routeIndex].build(m_store, m_window);
    if (!sheet) return;
    m_presented = Presentation{.sheet = sheet, .routeIndex = routeIndex, .identity = identity};
    connect(sheet, &QDialog::finished, this, [this, sheet] { sheetFinished(sheet); });
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void SheetRouter::closePresented() {
    QDialog* sheet = m_presented.sheet;
    m_presented = Presentation{};
    if (!sheet) return;
    disconnect(sheet, &QDialog::finished, this, nullptr);
    sheet->reject();
    sheet->deleteLater();
}

void SheetRouter::sheetFinished(QDialog* sheet) {
    if (sheet != m_presented.sheet) return;
    const qsizetype routeIndex = m_presented.routeIndex;
    m_presented = Presentation{};
    sheet->deleteLater();
    // Clearing the property calls reconcile() through its change signal; the call below covers a
    // property that was cleared already, so a waiting sheet comes up either way.
    m_routes[routeIndex].clear(m_store);
    reconcile();
}

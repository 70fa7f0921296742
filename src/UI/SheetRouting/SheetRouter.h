#pragma once

// Presents every sheet of the application over the main window when a store property asks for it, and
// writes the property back when the sheet closes, however it closes (its own buttons, Escape, the close
// box). Code elsewhere opens a sheet only by setting the property; clearing it closes the sheet.
//
// One sheet is up at a time. When several properties ask at once, the first in table order is shown and
// the others wait, still set, until it closes. Every presentation builds a new sheet, so nothing of an
// earlier one survives its closing.

#include "Core/State/WorkspaceStore.h"
#include "UI/SheetRouting/SheetRoute.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class SheetRouter final : public QObject {
    Q_OBJECT
public:
    // Routes the application's sheets (SheetRoutes.h) as window-modal dialogs over `window`, which owns
    // the router.
    SheetRouter(WorkspaceStore& store, QWidget* window);

    // The sheet shown now, if any.
    QDialog* presentedSheet() const { return m_presented.sheet; }
    // The name of the route shown now ("NewBranchSheet"); empty when none is.
    QString presentedSheetName() const;

private:
    struct Presentation {
        QPointer<QDialog> sheet;
        qsizetype routeIndex = -1;
        QString identity;
    };

    // Brings what is shown in line with what the store asks for.
    void reconcile();
    void reconcileOnce();
    void present(qsizetype routeIndex, const QString& identity);
    // Closes the sheet shown now without writing its property back (the store has cleared it already).
    void closePresented();
    void sheetFinished(QDialog* sheet);

    WorkspaceStore& m_store;
    QWidget* m_window;
    QList<SheetRoute> m_routes;
    Presentation m_presented;
    bool m_isReconciling = false;
    bool m_needsAnotherPass = false;
};

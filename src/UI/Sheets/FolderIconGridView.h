#pragma once

#include "Core/Models/FolderCatalog.h"

#include <QList>
#include <QListView>
#include <QString>

class FolderIconListModel;

// The folder editor's icon grid: nine cells a row, each the entry's symbol; the cell of the chosen symbol
// is drawn in the tint. Clicking a cell reports its symbol; the grid does not choose it by itself.
class FolderIconGridView final : public QListView {
    Q_OBJECT

public:
    static constexpr int columnCount = 9;
    static constexpr int cellHeight = 32;
    static constexpr int cellSpacing = 6;

    explicit FolderIconGridView(QWidget* parent = nullptr);

    void setEntries(const QList<FolderIconEntry>& entries);
    const QList<FolderIconEntry>& entries() const;
    void setSelectedSymbol(const QString& symbolName);
    const QString& selectedSymbol() const { return m_selectedSymbol; }
    void setTint(FolderTint tint);
    FolderTint tint() const { return m_tint; }

signals:
    void symbolClicked(const QString& symbolName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutCells();

    FolderIconListModel* m_model;
    QString m_selectedSymbol;
    FolderTint m_tint = FolderTint::ocean;
};

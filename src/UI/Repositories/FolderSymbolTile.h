#pragma once

#include "Core/Models/LibraryModels.h"

#include <QWidget>

// A folder's symbol in its colour on a faint rounded square of that colour, as the header bar shows the
// selected folder.
class FolderSymbolTile final : public QWidget {
    Q_OBJECT

public:
    FolderSymbolTile(qreal side, qreal cornerRadius, qreal symbolPoints, QWidget* parent = nullptr);

    void setFolder(const LogicalFolder& folder);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_side;
    qreal m_cornerRadius;
    qreal m_symbolPoints;
    QString m_symbolName;
    FolderTint m_tint = FolderTint::ocean;
};

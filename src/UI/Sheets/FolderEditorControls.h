#pragma once

#include "Core/Models/FolderCatalog.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QWidget>


// The small painted controls of the folder editor. Colours are read from the palette when painting, so
// they follow the light and the dark appearance.

// The 42 × 42 tile that previews the chosen icon in the chosen tint.
class FolderPreviewTile final : public QWidget {
public:
    explicit FolderPreviewTile(QWidget* parent = nullptr);
    void setSymbol(const QString& symbolName, FolderTint tint);
    const QString& symbolName() const { return m_symbolName; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    FolderTint m_tint = FolderTint::ocean;
};

// One colour swatch: a 24 × 24 rounded square of the tint; the chosen one carries a checkmark and a ring
// drawn 3 points outside it.
class TintSwatchButton final : public QAbstractButton {
public:
    TintSwatchButton(FolderTint tint, QWidget* parent = nullptr);
    FolderTint tint() const { return m_tint; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FolderTint m_tint;
};

// One category chip: a capsule of text, drawn in the tint while chosen.
class CategoryChipButton final : public QAbstractButton {
public:
    CategoryChipButton(FolderIconCategory category, QWidget* parent = nullptr);
    FolderIconCategory category() const { return m_category; }
    void setTint(FolderTint tint);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    FolderIconCategory m_category;
    FolderTint m_tint = FolderTint::ocean;
};

// A borderless button showing one symbol in the tertiary text colour.
class SymbolButton final : public QAbstractButton {
public:
    SymbolButton(QString symbolName, int pointSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbolName;
    int m_pointSize;
};

// A row that scrolls sideways without showing a scroll bar; the mouse wheel scrolls it too.
class SidewaysScrollArea final : public QScrollArea {
public:
    explicit SidewaysScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

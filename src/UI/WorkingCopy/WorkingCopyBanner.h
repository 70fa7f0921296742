#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

// The frame of one banner above the working copy: a full-width strip tinted with a colour, holding one
// row (a symbol, texts, a flexible space, buttons). The tint and the symbol's colour are asked for again
// whenever the palette changes, so they follow the light or dark appearance.
class WorkingCopyBanner : public QWidget {
    Q_OBJECT
public:
    // `tint` gives the colour for the current palette; the strip fills with it at `opacity`.
    WorkingCopyBanner(std::function<QColor(const QPalette&)> tint, qreal opacity, QMargins padding,
                      QWidget* parent);

protected:
    // The warning colour of the bisect and identity banners.
    static QColor orangeTint(const QPalette& palette);

    QHBoxLayout& row() { return *m_row; }
    // A symbol of `side` points in the tint's colour, for the start of the row.
    QLabel* addSymbol(const QString& symbol, int side);
    // A label for data: shown as plain text, never as markup.
    QLabel* plainLabel(const QFont& font);
    // The same in the secondary text colour, kept in step with the palette.
    QLabel* secondaryLabel(const QFont& font);
    void useSecondaryColor(QLabel* label);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshColors();

    std::function<QColor(const QPalette&)> m_tint;
    qreal m_opacity;
    QHBoxLayout* m_row;
    QLabel* m_symbol = nullptr;
    QString m_symbolName;
    int m_symbolSide = 0;
    QList<QLabel*> m_secondaryLabels;
};

#pragma once

#include <QStringList>
#include <QWidget>

// A row of joined segments of which exactly one is chosen. Click a segment, or use the arrow keys while
// it has the focus.
class SegmentedControl final : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(QStringList titles, QWidget* parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    const QStringList& titles() const { return m_titles; }
    // Renames the segments; the chosen index stays when it still exists.
    void setTitles(QStringList titles);
    QRect segmentRect(int index) const;
    // Draws each segment as its symbol instead of its title; the titles stay as the segments' names. With
    // `shown` false the symbols wait until setSymbolsShown(true), as a narrow row's form.
    void setSymbols(QStringList symbolNames, bool shown = true);
    void setSymbolsShown(bool shown);
    bool showsSymbols() const { return m_symbolsShown && !m_symbols.isEmpty(); }
    // The width it takes while it shows its titles, unless they need more.
    void setTitledWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList m_titles;
    QStringList m_symbols;
    bool m_symbolsShown = false;
    int m_titledWidth = 0;
    int m_currentIndex = 0;
};

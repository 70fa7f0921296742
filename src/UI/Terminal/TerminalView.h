#pragma once

#include "UI/Terminal/TerminalScreen.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <optional>

// Paints a terminal screen and its scrollback, and hands keys, pastes and size changes to it. Output is
// painted at most 60 times a second however fast it arrives. The mouse selects text (copied to the
// selection clipboard as it is made); Ctrl+Shift+C copies it, Ctrl+Shift+V and Shift+Insert paste, the
// wheel and Shift+Page Up/Down scroll back. Typing or pasting returns to the live screen.
class TerminalView final : public QWidget {
    Q_OBJECT

public:
    explicit TerminalView(TerminalScreen& screen, QWidget* parent = nullptr);

    void setTerminalFont(const QFont& font);
    const QFont& terminalFont() const { return m_font; }
    QSizeF cellSize() const { return m_cellSize; }
    // The first line shown: the screen's top while following the output, else a scrollback line.
    qint64 topLine() const;
    bool hasSelection() const { return m_selectionStart && m_selectionEnd && *m_selectionStart != *m_selectionEnd; }
    QString selectedText() const;
    void copySelection();
    void pasteClipboard();

signals:
    void gridSizeChanged(int rows, int columns);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void scheduleRepaint();
    void updateGridSize();
    void scrollBy(qint64 lines);
    void followOutput();
    TerminalPosition positionAt(QPointF point) const;
    bool isSelected(qint64 line, int column) const;
    void paintLine(QPainter& painter, qint64 line, qreal y) const;
    void paintCaret(QPainter& painter) const;

    TerminalScreen& m_screen;
    QFont m_font;
    QSizeF m_cellSize{8, 16};
    qreal m_ascent = 12;
    std::optional<qint64> m_scrolledTopLine;  // none while following the output
    std::optional<TerminalPosition> m_selectionStart;
    std::optional<TerminalPosition> m_selectionEnd;
    QTimer m_repaintTimer;
};

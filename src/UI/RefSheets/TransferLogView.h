#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>

// The output lines of a transfer: read-only and selectable, each numbered in a narrow gutter and coloured
// by its class. A line holding a character Qt would break at keeps one row, the character shown as a mark.
// A new set of lines keeps the user's scroll position; the view never follows the output by itself.
class QSyntaxHighlighter;

class TransferLogView final : public QPlainTextEdit {
public:
    explicit TransferLogView(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }
    // The numbers the gutter shows beside the lines in view, top to bottom.
    QList<int> visibleLineNumbers() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TransferLineNumberGutter;
    // Calls `numbered` with each number the gutter shows and its box, in the gutter's coordinates.
    void forEachVisibleNumber(const std::function<void(int, const QRect&)>& numbered) const;
    void paintGutter(QPaintEvent* event);

    QStringList m_lines;
    QWidget* m_gutter = nullptr;
    QSyntaxHighlighter* m_highlighter = nullptr;
};

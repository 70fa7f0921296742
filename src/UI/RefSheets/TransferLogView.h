#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// The output lines of a transfer: read-only and selectable, each numbered in a narrow gutter and coloured
// by its class. A new set of lines keeps the user's scroll position; the view never follows the output
// by itself.
class QSyntaxHighlighter;

class TransferLogView final : public QPlainTextEdit {
public:
    explicit TransferLogView(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TransferLineNumberGutter;
    void paintGutter(QPaintEvent* event);

    QStringList m_lines;
    QWidget* m_gutter = nullptr;
    QSyntaxHighlighter* m_highlighter = nullptr;
};

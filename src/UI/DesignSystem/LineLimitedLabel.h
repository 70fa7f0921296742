#pragma once

#include <QLabel>

#include <optional>

// A plain-text label of at most `lineLimit` lines: its full text wrapped at the label's width with its own
// line breaks kept, the last line ending with an ellipsis when more is left out, so the cut shows. What
// it shows is an ordinary label's text, selectable like one.
class LineLimitedLabel final : public QLabel {
public:
    LineLimitedLabel(int lineLimit, const QFont& font, const char* objectName, QWidget* parent);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text as shown within `width`, margins included.
    QString shownText(int width) const;
    // The size of the lines it can show, each on one line, without margins.
    QSize unwrappedTextSize() const;
    // The height `lines` lines of the label's font take.
    int linesHeight(int lines) const;
    void fit();

    const int m_lineLimit;
    QString m_fullText;
    // The size hint's text, without margins: layouts ask for the hint again and again, and a long line
    // costs a measure of a screen's width.
    mutable std::optional<QSize> m_textSize;
};

#pragma once

#include "Core/Syntax/SyntaxLanguage.h"

#include <QPlainTextEdit>

#include <functional>

class QSyntaxHighlighter;

// One index stage of a conflicted file, read-only: numbered, syntax-coloured lines that can be selected
// and copied. Only the visible lines are coloured and numbered as they are painted. The lines and their
// numbers are git's: a character Qt would break a line at shows as a mark inside its line.
class StagePreviewEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    static const QString missingStageText;

    StagePreviewEdit(const QString& text, SyntaxLanguage language, qreal fontSize, QWidget* parent = nullptr);

    // The numbers the gutter shows beside the lines in view, top to bottom.
    QList<int> visibleLineNumbers() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Calls `numbered` with each number the gutter shows in `area` (viewport coordinates) and its row.
    void forEachVisibleNumber(const QRect& area, const std::function<void(int, const QRectF&)>& numbered) const;
    void paintLineNumbers(QPaintEvent* event);

    QSyntaxHighlighter* m_highlighter;
    QWidget* m_numbers;
    qsizetype m_lineCount = 0;
};

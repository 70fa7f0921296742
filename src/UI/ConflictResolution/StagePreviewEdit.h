#pragma once

#include "Core/Syntax/SyntaxLanguage.h"

#include <QPlainTextEdit>

// One index stage of a conflicted file, read-only: numbered, syntax-coloured lines that can be selected
// and copied. Only the visible lines are coloured and numbered as they are painted.
class StagePreviewEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    static const QString missingStageText;

    StagePreviewEdit(const QString& text, SyntaxLanguage language, qreal fontSize, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintLineNumbers(QPaintEvent* event);

    QWidget* m_numbers;
};

#pragma once

#include "UI/Support/EditableTextEditor.h"

#include <QWidget>

class SpringAnimation;

// The commit description in a rounded field whose height follows its text: 64 points when empty (room for
// three lines, leaving the changed files their rows below), growing one line ahead of the caret, and
// scrolling once it reaches 280, moving to a new height along a spring. It shows a placeholder while empty.
class CommitDescriptionEditor final : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultHeight = 64;
    static constexpr int maximumHeight = 280;

    explicit CommitDescriptionEditor(QWidget* parent = nullptr);

    EditableTextEditor& textEdit() const { return *m_edit; }
    // min(280, max(92, the wrapped text's height plus one empty line and the padding)).
    int heightForText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    EditableTextEditor* m_edit;
    SpringAnimation* m_height;
};

#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <QWidget>

#include <optional>

class CompactButton;
class ElidedLabel;
class EditableTextEditor;

// The box under a diff row where a review comment or a reply is written: a title, the text editor and
// "Cancel" and "Post Comment". "Post Comment" waits for text that is not only white space and for no other
// post to be running. It only asks; the diff canvas decides what posting means.
class ReviewCommentComposer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int editorHeight = 64;

    explicit ReviewCommentComposer(QWidget* parent = nullptr);

    // A new comment on `line` without a target, else a reply to the target's author.
    void setTarget(int line, const std::optional<PRReviewComment>& replyTarget);
    QString draft() const;
    void setDraft(const QString& draft);
    void setSubmitting(bool isSubmitting);
    void focusEditor();

    // The height the box takes at any width.
    static int boxHeight();

signals:
    void cancelRequested();
    void postRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updatePostButton();

    ElidedLabel* m_title;
    EditableTextEditor* m_editor;
    CompactButton* m_post;
    bool m_isSubmitting = false;
};

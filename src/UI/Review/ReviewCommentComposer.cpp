/*
 * Builds the comment box and keeps its "Post Comment" button in step with the text and the
 * submitting flag. Each text change and each setSubmitting call runs updatePostButton, the one
 * place that decides whether posting is possible. The box never closes or empties itself: both
 * buttons only emit signals, and the owner reads draft and acts. Its height is computed apart from
 * the layout, so boxHeight has to follow every change to margins, spacing or fixed heights.
 */
#include "UI/Review/ReviewCommentComposer.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/CompactButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/Review/ReviewBoxMetrics.h"
#include "UI/Review/ReviewTextEditor.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/EditableTextEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int titleHeight = 14;
// Room reserved for the buttons in boxHeight; the layout itself does not force them to this
// height.
constexpr int buttonRowHeight = 22;

}  // namespace

ReviewCommentComposer::ReviewCommentComposer(QWidget* parent) : QWidget(parent) {
    setObjectName("reviewCommentComposer");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ReviewBoxMetrics::padding, ReviewBoxMetrics::padding, ReviewBoxMetrics::padding,
                               ReviewBoxMetrics::padding);
    // This gap appears twice in boxHeight, as a literal 8, and must be changed there as well.
    column->setSpacing(8);
    // The title names the comment's author, whose login the host sends: one line, ending in "…" where the
    // box has no more room.
    m_title = new ElidedLabel(Qt::ElideRight, this);
    m_title->setObjectName("reviewComposerTitle");
    m_title->setFont(DesignFonts::system(11, QFont::DemiBold));
    m_title->setFixedHeight(titleHeight);
    SheetStyle::showAsSecondaryText(*m_title);
    column->addWidget(m_title);
    auto* editorBox = new ReviewTextEditor("reviewComposerEditor", this);
    editorBox->setFixedHeight(editorHeight);
    m_editor = editorBox->editor();
    connect(m_editor, &QPlainTextEdit::textChanged, this, &ReviewCommentComposer::updatePostButton);
    column->addWidget(editorBox);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new CompactButton(QStringLiteral("Cancel"), CompactButton::Look::bordered,
                                     CompactButton::Size::small, this);
    cancel->setObjectName("reviewComposerCancelButton");
    connect(cancel, &QPushButton::clicked, this, &ReviewCommentComposer::cancelRequested);
    m_post = new CompactButton(QStringLiteral("Post Comment"), CompactButton::Look::prominent,
                               CompactButton::Size::small, this);
    m_post->setObjectName("reviewComposerPostButton");
    connect(m_post, &QPushButton::clicked, this, &ReviewCommentComposer::postRequested);
    buttons->addWidget(cancel);
    buttons->addWidget(m_post);
    column->addLayout(buttons);
    // The editor starts empty, so this disables the button before the first change of text.
    updatePostButton();
}

// Adds up the column from top to bottom: 20 for the padding, 14 title, 8 gap, 64 editor, 8 gap and
// 22 buttons make 136. It is static, so space can be reserved without a composer at hand.
int ReviewCommentComposer::boxHeight() {
    return 2 * ReviewBoxMetrics::padding + titleHeight + 8 + editorHeight + 8 + buttonRowHeight;
}

void ReviewCommentComposer::setTarget(int line, const std::optional<PRReviewComment>& replyTarget) {
    m_title->setFullText(replyTarget ? QStringLiteral("Reply to @") + replyTarget->authorLogin
                                     : QStringLiteral("New review comment on line ") + QString::number(line));
}

QString ReviewCommentComposer::draft() const { return m_editor->textToSave(); }

void ReviewCommentComposer::setDraft(const QString& draft) {
    m_editor->load(draft);
    // Puts the cursor behind the restored text, so typing continues where it ended.
    m_editor->moveCursor(QTextCursor::End);
}

// Only the post button reacts; the text can still be edited and "Cancel" still works during a
// post.
void ReviewCommentComposer::setSubmitting(bool isSubmitting) {
    m_isSubmitting = isSubmitting;
    updatePostButton();
}

void ReviewCommentComposer::focusEditor() { m_editor->setFocus(Qt::OtherFocusReason); }

void ReviewCommentComposer::updatePostButton() {
    // Trimming serves the test alone. draft returns the text with its outer white space.
    m_post->setEnabled(!m_isSubmitting && !m_editor->textToSave().trimmed().isEmpty());
}

void ReviewCommentComposer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill and the accent border at 45 percent opacity are taken from the current palette at
    // each paint.
    ShapePainting::fillAndStrokeInside(painter, QRectF(rect()), ReviewBoxMetrics::cornerRadius,
                                       ReviewBoxMetrics::fill(palette()),
                                       KelvoTheme::withOpacity(StandardColors::accent(palette()), 0.45), 1.0);
}

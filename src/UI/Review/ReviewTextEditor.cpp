/*
 * Puts a frameless plain text editor inside a widget that paints the field's box itself. The
 * editor's own frame and background are switched off so that the painted box shows through, and
 * callers reach the text through editor().
 */
#include "UI/Review/ReviewTextEditor.h"

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PaletteStyleSheet.h"
#include "UI/DesignSystem/TextFieldFrame.h"
#include "UI/Support/EditableTextEditor.h"

#include <QPainter>
#include <QVBoxLayout>

ReviewTextEditor::ReviewTextEditor(const char* objectName, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 2);
    m_editor = new EditableTextEditor(this);
    m_editor->setObjectName(objectName);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(DesignFonts::system(12));
    // Tab moves on to the next control instead of typing a tab character.
    m_editor->setTabChangesFocus(true);
    // The box behind it is the field's background.
    m_editor->viewport()->setAutoFillBackground(false);
    setPaletteFollowingStyleSheet(*m_editor, QStringLiteral("QPlainTextEdit { background: transparent; }"));
    layout->addWidget(m_editor);
}

void ReviewTextEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TextFieldFrame::paint(painter, QRectF(rect()), 6, palette());
}

#include "UI/WorkingCopy/CommitDescriptionEditor.h"

#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/SpringAnimation.h"
#include "UI/DesignSystem/TextFieldFrame.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Around the text inside the field.
constexpr QMargins padding{5, 6, 5, 6};

}  // namespace

CommitDescriptionEditor::CommitDescriptionEditor(QWidget* parent)
    : QWidget(parent), m_edit(new EditableTextEditor(this)), m_height(new SpringAnimation(Springs::fieldHeight, 0.5, this)) {
    setObjectName(QStringLiteral("commitDescriptionField"));
    m_edit->setObjectName(QStringLiteral("commitDescriptionEdit"));
    m_edit->setFont(DesignFonts::system(12));
    m_edit->setPlaceholderText(QStringLiteral("Extended description (optional)\u2026"));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field's own fill shows through.
    QPalette editPalette = m_edit->palette();
    editPalette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(editPalette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->addWidget(m_edit);
    connect(m_height, &SpringAnimation::valueChanged, this,
            [this](double height) { setFixedHeight(int(std::lround(height))); });
    m_height->setTarget(defaultHeight, /*animated*/ false);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CommitDescriptionEditor::fitHeight);
    // Lines are wrapped after the text changes; the line count is final once the layout reports.
    connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &CommitDescriptionEditor::fitHeight);
}

int CommitDescriptionEditor::heightForText() const {
    // Wrapped lines of every paragraph, plus the one empty line kept below the text.
    int lines = 1;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const int documentMargins = 2 * int(m_edit->document()->documentMargin());
    const int measured = lines * m_edit->fontMetrics().lineSpacing() + documentMargins + padding.top() + padding.bottom();
    return std::min(maximumHeight, std::max(defaultHeight, measured));
}

void CommitDescriptionEditor::fitHeight() {
    // Off screen there is nothing to watch: the field takes its height at once.
    m_height->setTarget(heightForText(), isVisible());
}

void CommitDescriptionEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();  // a new width wraps the text anew
}

void CommitDescriptionEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TextFieldFrame::paint(painter, QRectF(rect()), 7, palette());
}

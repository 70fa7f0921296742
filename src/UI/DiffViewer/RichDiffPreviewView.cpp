/*
 * Keeps at most one child preview, in a layout without margins, and routes each pair of texts to
 * it. The first call and each change of kind replace the child before the texts go in. A call with
 * the same kind reuses it, so its state carries over.
 */
#include "UI/DiffViewer/RichDiffPreviewView.h"

#include "UI/DiffViewer/MarkdownRichDiffView.h"
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"
#include "UI/DiffViewer/TabularCSVDiffView.h"

#include <QVBoxLayout>

RichDiffPreviewView::RichDiffPreviewView(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    setObjectName("RichDiffPreviewView");
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void RichDiffPreviewView::setContent(const RichDiffKind& kind, const QString& beforeText, const QString& afterText) {
    if (m_kind != kind) {
        // Deleting the widget also takes it out of the layout. The pointer must be cleared, since
        // the none case assigns nothing and the casts below would read a freed object.
        delete m_preview;
        m_preview = nullptr;
        m_kind = kind;
        switch (kind.kind()) {
        case RichDiffKind::Kind::markdown: m_preview = new MarkdownRichDiffView(this); break;
        case RichDiffKind::Kind::structuredJSON: m_preview = new StructuredKeyValueDiffView(false, this); break;
        case RichDiffKind::Kind::structuredYAML: m_preview = new StructuredKeyValueDiffView(true, this); break;
        case RichDiffKind::Kind::tabularCSV: m_preview = new TabularCSVDiffView(*kind.delimiter(), this); break;
        case RichDiffKind::Kind::none: break;
        }
        if (m_preview) m_layout->addWidget(m_preview);
    }
    // With no preview all three casts give null, and the texts go nowhere.
    if (auto* markdown = qobject_cast<MarkdownRichDiffView*>(m_preview)) markdown->setTexts(beforeText, afterText);
    if (auto* structured = qobject_cast<StructuredKeyValueDiffView*>(m_preview)) structured->setTexts(beforeText, afterText);
    if (auto* table = qobject_cast<TabularCSVDiffView*>(m_preview)) table->setTexts(beforeText, afterText);
}

#include "UI/DiffViewer/MarkdownRichDiffView.h"

#include "Core/GitEngine/TextLines.h"
#include "Core/Models/KelvoTheme.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PaintedGround.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/LaidOutDocumentView.h"
#include "UI/DiffViewer/MarkdownDocumentRenderer.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/DiffViewer/PreviewWork.h"
#include "UI/DiffViewer/RichPreviewHeaderBar.h"
#include "UI/Sheets/SegmentedControl.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

bool isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

// The column's title after a dot of its tint, on a wash of the tint.
class ColumnTitleRow final : public QWidget, public PaintsFill {
public:
    ColumnTitleRow(const QString& title, const QColor& tint, QWidget* parent) : QWidget(parent), m_tint(tint) {
        setObjectName("markdownColumnTitle");
        auto* label = new QLabel(title, this);
        label->setFont(DesignFonts::system(11, QFont::DemiBold));
        keepTextReadable(*label, ForegroundStyle::secondary);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(26, 6, 14, 6);
        row->addWidget(label);
        row->addStretch(1);
    }

    QColor paintedFill() const override {
        return TextContrast::laidOver(KelvoTheme::withOpacity(m_tint, 0.06), palette().color(QPalette::Base));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), paintedFill());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_tint);
        painter.drawEllipse(QRectF(14, height() / 2.0 - 3, 6, 6));
    }

private:
    QColor m_tint;
};

// The rendered document of `text`, laid out in `space` on the calling thread, for a column to show; none when
// a line is longer than the preview lays out.
std::shared_ptr<HandedDocument> renderedDocument(const QString& text, const QPalette& palette, const LayoutSpace& space) {
    const QList<QStringView> lines = TextLines::splitAtLineEnds(text);
    if (std::any_of(lines.cbegin(), lines.cend(),
                    [](QStringView line) { return line.size() > PreviewBudget::documentLineCharacters; }))
        return nullptr;
    auto* document = new QTextDocument;
    // As a text view wraps: at word boundaries, and anywhere in a word longer than the line.
    QTextOption wrapping = document->defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(wrapping);
    MarkdownDocumentRenderer::render(*document, text, palette);
    layOut(*document, space);
    return std::make_shared<HandedDocument>(handOver(document));
}

}  // namespace

// One column: a title row in the column's tint over the rendered text, "Empty Document", or, for a version
// beyond the preview's budget, "Too Large to Preview". The text is parsed, rendered and laid out at the
// column's width off the main thread, and again when that width changes.
class MarkdownColumnView final : public QWidget {
public:
    MarkdownColumnView(const QString& objectName, const QString& title, const QColor& tint, QWidget* parent)
        : QWidget(parent), m_pages(new QStackedWidget(this)), m_browser(new LaidOutDocumentView(m_pages)),
          m_empty(new ContentUnavailableView("Empty Document", "doc", "No content in this version.", m_pages)),
          m_tooLarge(new ContentUnavailableView(
              "Too Large to Preview", "doc",
              "This version is larger than the preview reads. Switch the preview off to see the diff.", m_pages)) {
        setObjectName(objectName);
        auto* titleRow = new ColumnTitleRow(title, tint, this);
        m_browser->setObjectName("markdownDocument");
        m_browser->setFrameShape(QFrame::NoFrame);
        connect(m_browser, &LaidOutDocumentView::anchorClicked, this, [](const QUrl& url) {
            if (isOpenableLink(url)) QDesktopServices::openUrl(url);
        });
        connect(m_browser, &LaidOutDocumentView::layoutSpaceChanged, this, [this] {
            if (isRenderable(m_text)) render();
        });
        m_tooLarge->setObjectName("markdownTooLarge");
        m_pages->addWidget(m_browser);
        m_pages->addWidget(m_empty);
        m_pages->addWidget(m_tooLarge);

        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setForegroundRole(QPalette::Mid);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(titleRow);
        column->addWidget(divider);
        column->addWidget(m_pages, 1);
    }

    void setText(const QString& text) {
        if (m_rendered && text == m_text) return;
        m_rendered = true;
        m_text = text;
        if (!isRenderable(text)) {
            m_rendering.cancel();
            m_pages->setCurrentWidget(text.size() > PreviewBudget::markdownCharacters ? m_tooLarge : m_empty);
            return;
        }
        render();
    }

    bool isRendering() const { return m_rendering.isWaiting(); }

protected:
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // The document is coloured from the palette it was rendered in: rendered again in the new one.
        if (event->type() == QEvent::PaletteChange && m_rendered && isRenderable(m_text)) render();
    }

private:
    static bool isRenderable(const QString& text) {
        return text.size() <= PreviewBudget::markdownCharacters && !text.trimmed().isEmpty();
    }

    // Renders the text at the width the column shows; until the document arrives the one shown stays.
    void render() {
        m_rendering.start(this, [text = m_text, palette = palette(), space = m_browser->layoutSpace()] {
                              return renderedDocument(text, palette, space);
                          },
                          [this, text = m_text](std::shared_ptr<HandedDocument> document) {
                              if (!document) {
                                  m_pages->setCurrentWidget(m_tooLarge);
                                  return;
                              }
                              if (text == m_shownText) {
                                  m_browser->setDocumentLaidOutAgain(std::move(*document));
                              } else {
                                  m_browser->setDocument(std::move(*document));
                                  m_shownText = text;
                              }
                              m_pages->setCurrentWidget(m_browser);
                          });
    }

    QStackedWidget* m_pages;
    LaidOutDocumentView* m_browser;
    ContentUnavailableView* m_empty;
    ContentUnavailableView* m_tooLarge;
    QString m_text;
    QString m_shownText;  // the text of the document the browser shows
    bool m_rendered = false;
    LatestPreviewWork m_rendering;
};

MarkdownRichDiffView::MarkdownRichDiffView(QWidget* parent)
    : QWidget(parent),
      m_layout(new SegmentedControl({"Before | After", "After Only"}, this)),
      m_pages(new QStackedWidget(this)),
      m_before(new MarkdownColumnView("markdownBefore", "Before (HEAD)", KelvoTheme::coralSignal(), nullptr)),
      m_after(new MarkdownColumnView("markdownAfter", "After (Working Copy)", KelvoTheme::aquamarine(), nullptr)),
      m_afterOnly(new MarkdownColumnView("markdownAfterOnly", "Rendered Preview (After)", KelvoTheme::aquamarine(),
                                         m_pages)) {
    setObjectName("MarkdownRichDiffView");
    auto* header = new RichPreviewHeaderBar("doc.richtext", "Markdown Live Preview", this);
    m_layout->setObjectName("markdownLayoutPicker");
    m_layout->setFixedWidth(210);
    header->row()->addStretch(1);
    header->row()->addWidget(m_layout);

    auto* split = new QSplitter(Qt::Horizontal, m_pages);
    split->setChildrenCollapsible(false);
    split->addWidget(m_before);
    split->addWidget(m_after);
    m_pages->addWidget(split);
    m_pages->addWidget(m_afterOnly);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_pages, 1);
    connect(m_layout, &SegmentedControl::currentIndexChanged, this, [this](int index) { setSideBySide(index == 0); });
}

void MarkdownRichDiffView::setTexts(const QString& beforeText, const QString& afterText) {
    m_beforeText = beforeText;
    m_afterText = afterText;
    showTextsInShownColumns();
}

// Only the columns on the page shown get their text: a column is rendered and laid out at its own width, so
// the hidden page's would cost a whole document for nothing. The other page renders when it is picked.
void MarkdownRichDiffView::showTextsInShownColumns() {
    if (isSideBySide()) {
        m_before->setText(m_beforeText);
        m_after->setText(m_afterText);
    } else {
        m_afterOnly->setText(m_afterText);
    }
}

bool MarkdownRichDiffView::isSideBySide() const { return m_pages->currentIndex() == 0; }

bool MarkdownRichDiffView::isRendering() const {
    return m_before->isRendering() || m_after->isRendering() || m_afterOnly->isRendering();
}

void MarkdownRichDiffView::setSideBySide(bool sideBySide) {
    m_pages->setCurrentIndex(sideBySide ? 0 : 1);
    showTextsInShownColumns();
}

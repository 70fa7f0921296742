/*
 * Draws a dashed frame around two centred labels, a name and an optional input. The labels
 * themselves hold the texts, and the getters read them back from there.
 */
#include "UI/MainWindow/PlaceholderView.h"

#include "UI/DesignSystem/LineLimitedLabel.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// The input can be a path or a ref of any length: past a few lines it ends in "…".
constexpr int inputLineLimit = 4;

}  // namespace

PlaceholderView::PlaceholderView(const QString& viewName, const QString& input, QWidget* parent)
    : QWidget(parent), m_nameLabel(new QLabel(viewName, this)), m_inputLabel(new LineLimitedLabel(inputLineLimit, QFont(), "placeholderInput", this)) {
    setObjectName(viewName);
    m_nameLabel->setObjectName("placeholderName");
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setWordWrap(true);
    // The list's type is spelled out because the two labels have different pointer types.
    for (QLabel* label : std::initializer_list<QLabel*>{m_nameLabel, m_inputLabel}) label->setAlignment(Qt::AlignCenter);
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(13);
    nameFont.setWeight(QFont::DemiBold);
    m_nameLabel->setFont(nameFont);
    m_inputLabel->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_inputLabel);
    layout->addStretch();
    // Setting the input this way also hides its label from the start when the text is empty.
    setInput(input);
}

QString PlaceholderView::viewName() const {
    return m_nameLabel->text();
}

QString PlaceholderView::input() const {
    // Returns the whole text, even when the label shows it cut.
    return m_inputLabel->fullText();
}

void PlaceholderView::setInput(const QString& input) {
    m_inputLabel->setFullText(input);
    m_inputLabel->setVisible(!input.isEmpty());
}

void PlaceholderView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = palette().color(QPalette::PlaceholderText);
    outline.setAlphaF(0.5f);
    painter.setPen(QPen(outline, 1, Qt::DashLine));
    // The half pixels centre the one-pixel pen on a pixel row. In a widget 100 wide the sides lie
    // at 4.5 and 95.5, leaving four pixels free on either side.
    painter.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 6, 6);
}

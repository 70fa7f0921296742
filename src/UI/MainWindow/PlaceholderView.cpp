#include "UI/MainWindow/PlaceholderView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PlaceholderView::PlaceholderView(const QString& viewName, const QString& input, QWidget* parent)
    : QWidget(parent), m_nameLabel(new QLabel(viewName, this)), m_inputLabel(new QLabel(this)) {
    setObjectName(viewName);
    m_nameLabel->setObjectName("placeholderName");
    m_inputLabel->setObjectName("placeholderInput");
    for (QLabel* label : {m_nameLabel, m_inputLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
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
    setInput(input);
}

QString PlaceholderView::viewName() const {
    return m_nameLabel->text();
}

QString PlaceholderView::input() const {
    return m_inputLabel->text();
}

void PlaceholderView::setInput(const QString& input) {
    m_inputLabel->setText(input);
    m_inputLabel->setVisible(!input.isEmpty());
}

void PlaceholderView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = palette().color(QPalette::PlaceholderText);
    outline.setAlphaF(0.5f);
    painter.setPen(QPen(outline, 1, Qt::DashLine));
    painter.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 6, 6);
}

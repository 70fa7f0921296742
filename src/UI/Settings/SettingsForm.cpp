/*
 * Stacks titled sections in a column, each a painted panel whose rows sit in a layout without
 * gaps. The public row methods build a row widget and pass it to addRowWidget, which gives it the
 * common insets and adds it to the current panel. addSection changes which panel that is, so
 * sections and rows must be added in the order they are to appear.
 */
#include "UI/Settings/SettingsForm.h"

#include "UI/Sheets/SheetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int panelRadius = 8;
constexpr int rowHorizontalInset = 12;
constexpr int rowVerticalInset = 6;
constexpr int rowMinimumHeight = 34;

// A rounded panel a shade apart from the window, outlined with a hairline, with a hairline between each
// two visible rows.
class SectionPanel final : public QWidget {
public:
    explicit SectionPanel(QWidget* parent) : QWidget(parent) {
        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so the one-pixel pen, centred on the path, covers whole
        // pixels: a panel 400 wide is outlined from 0.5 to 399.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath outline;
        outline.addRoundedRect(box, panelRadius, panelRadius);
        const QColor window = palette().color(QPalette::Window);
        // lighter() scales the colour's brightness by a percentage, so a dark window gets a panel
        // 18% brighter and a light one only 4%.
        painter.fillPath(outline, window.lightness() < 128 ? window.lighter(118) : window.lighter(104));
        painter.setPen(QPen(SheetStyle::separator(palette()), 1));
        painter.drawPath(outline);

        bool first = true;
        // The layout is a child too, and the cast drops it. Rows become children in the order they
        // are added, which is also their order from top to bottom. A line belongs to the top of
        // each visible row but the first, so hiding the first row also removes the line above the
        // next.
        for (const QObject* child : children()) {
            const auto* row = qobject_cast<const QWidget*>(child);
            if (!row || row->isHidden()) continue;
            if (!first) {
                const qreal y = row->geometry().top() + 0.5;
                painter.drawLine(QPointF(rowHorizontalInset, y), QPointF(width() - rowHorizontalInset, y));
            }
            first = false;
        }
    }
};

} // namespace

SettingsForm::SettingsForm(QWidget* parent) : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 12, 20, 12);
    m_column->setSpacing(6);
    // This stretch stays the last item and keeps the sections at the top; addSection inserts
    // everything in front of it.
    m_column->addStretch(1);
}

void SettingsForm::addSection(const QString& title) {
    // With one panel and the stretch, count is 2 and the gap goes in at 1. That moves the stretch,
    // so the position is worked out again for the header (2) and the panel (3).
    const int end = m_column->count() - 1;  // before the closing stretch
    if (m_panel) m_column->insertSpacing(end, 12);
    if (!title.isEmpty()) {
        QLabel* header = SheetStyle::secondaryLabel(title, 12, this, QFont::DemiBold);
        header->setContentsMargins(4, 0, 0, 0);
        m_column->insertWidget(m_column->count() - 1, header);
    }
    m_panel = new SectionPanel(this);
    // Field alignment starts afresh in each section; labels of earlier sections keep the width
    // they were given.
    m_fieldLabels.clear();
    m_column->insertWidget(m_column->count() - 1, m_panel);
}

QWidget* SettingsForm::addRow(const QString& label, QWidget* control, const QString& note) {
    return addRowWidget(labelledRow(label, control, note, false));
}

QWidget* SettingsForm::addFieldRow(const QString& label, QWidget* field) {
    QWidget* row = addRowWidget(labelledRow(label, field, {}, true));
    m_fieldLabels.append(row->findChild<QLabel*>("settingsRowLabel", Qt::FindDirectChildrenOnly));
    int widest = 0;
    // Every label is measured again, so a wider newcomer also moves the fields above it: labels of
    // 80 and 120 both get a minimum of 120.
    for (const QLabel* title : std::as_const(m_fieldLabels)) widest = std::max(widest, title->sizeHint().width());
    for (QLabel* title : std::as_const(m_fieldLabels)) title->setMinimumWidth(widest);
    return row;
}

QWidget* SettingsForm::labelledRow(const QString& label, QWidget* control, const QString& note, bool controlFills) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(label, row);
    // addFieldRow and setRowLabel find the label by this name, as a direct child of the row.
    title->setObjectName("settingsRowLabel");
    title->setTextFormat(Qt::PlainText);
    texts->addWidget(title);
    if (!note.isEmpty()) {
        QLabel* noteLabel = SheetStyle::secondaryLabel(note, 11, row);
        noteLabel->setObjectName("settingsRowNote");
        noteLabel->setWordWrap(true);
        texts->addWidget(noteLabel);
    }
    // The side with stretch 1 takes the spare width: the texts in a plain row, which pushes the
    // control to the trailing edge, or the control in a field row.
    line->addLayout(texts, controlFills ? 0 : 1);
    line->addWidget(control, controlFills ? 1 : 0, Qt::AlignVCenter);
    return row;
}

QWidget* SettingsForm::addWideRow(QWidget* content) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->addWidget(content, 1);
    return addRowWidget(row);
}

void SettingsForm::setRowLabel(QWidget* row, const QString& label) {
    // A row from addWideRow has no such label of its own, so the call leaves it as it is.
    if (auto* title = row->findChild<QLabel*>("settingsRowLabel", Qt::FindDirectChildrenOnly)) title->setText(label);
}

QWidget* SettingsForm::addRowWidget(QWidget* row) {
    // Rows added before any addSection call go into a panel without a header.
    if (!m_panel) addSection();
    row->setMinimumHeight(rowMinimumHeight);
    // The row must already have its layout here; labelledRow and addWideRow both give it one.
    row->layout()->setContentsMargins(rowHorizontalInset, rowVerticalInset, rowHorizontalInset, rowVerticalInset);
    m_panel->layout()->addWidget(row);
    return row;
}

QScrollArea* SettingsForm::scrolling(QWidget* content, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    return area;
}

/*
 * Shows repositories as painted rows whose "Select" button is drawn, not a real widget. Entries go
 * into a small model, and the delegate reads them from there by row, bypassing the model's data
 * roles. Painting and mouse handling both take the button's place from selectButtonRect, so the
 * visible button and the clickable area coincide. A press followed by a release on the same row's
 * button emits selectClicked with that row's entry.
 */
#include "UI/Sheets/CloneSourceListView.h"

#include "Core/Platform/StandardColors.h"
#include "Core/Platform/SymbolIconProvider.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/DesignSystem/RowText.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int rowHeight = 38;
constexpr int selectButtonWidth = 58;
constexpr int selectButtonHeight = 22;

}  // namespace

class CloneSourceListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Swaps the whole list inside a model reset, so that attached views drop indexes into the old
    // rows. References obtained from entries() see the new content afterwards.
    void setEntries(const QList<CloneSourceEntry>& entries) {
        beginResetModel();
        m_entries = entries;
        endResetModel();
    }
    const QList<CloneSourceEntry>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_entries.size()); }

    // Serves just the title for assistive technology; the delegate needs the full entry and takes
    // it from entries().
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_entries.size()) return {};
        if (role == Qt::AccessibleTextRole) return m_entries[index.row()].title;
        return {};
    }

private:
    QList<CloneSourceEntry> m_entries;
};

namespace {

class CloneSourceRowDelegate final : public QStyledItemDelegate {
public:
    CloneSourceRowDelegate(CloneSourceListView& view, const CloneSourceListModel& model)
        : QStyledItemDelegate(&view), m_view(view), m_model(model) {}

    // Width 0 is enough because the list stretches its rows to the viewport; only the height
    // counts.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, rowHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const CloneSourceEntry& entry = m_model.entries()[index.row()];
        const QPalette& palette = option.palette;
        const QRect row = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(row, SheetStyle::primary(palette, 0.04));

        const QColor symbolColor = entry.isSymbolOrange ? StandardColors::color(StandardColors::Name::orange, palette)
                                                        : palette.color(QPalette::PlaceholderText);
        const QImage symbol = SymbolIconProvider::image(entry.symbol, QSizeF(12, 12), symbolColor,
                                                        painter->device()->devicePixelRatioF());
        if (!symbol.isNull()) {
            // The image is rendered in device pixels, so its size is divided by its ratio before
            // centring: 24 pixels at ratio 2 occupy 12 logical units.
            const QSizeF logical = QSizeF(symbol.size()) / symbol.devicePixelRatio();
            painter->drawImage(QPointF(row.left() + 10, row.center().y() - logical.height() / 2 + 0.5), symbol);
        }

        const QRect button = CloneSourceListView::selectButtonRect(row);
        // The title starts 30 pixels in, past the symbol, and stops 8 before the button. In a row
        // 400 wide starting at 0, the button begins at 333, which leaves 333 - 8 - 30 = 295 for
        // text.
        const QRect text(row.left() + 30, row.top(), button.left() - 8 - (row.left() + 30), row.height());
        const bool hasDescription = entry.description && !entry.description->isEmpty();
        const QFont titleFont = SheetStyle::font(option.font, 13, QFont::Medium);
        const QFont descriptionFont = SheetStyle::font(option.font, 11);
        painter->setFont(titleFont);
        painter->setPen(palette.color(QPalette::Text));
        const QFontMetrics titleMetrics(titleFont);
        if (hasDescription) {
            const QFontMetrics descriptionMetrics(descriptionFont);
            const int block = titleMetrics.height() + descriptionMetrics.height();
            // Centres the two lines as one block: with line heights of 16 and 14 in a row of 38,
            // the title starts 4 pixels down.
            const int top = row.top() + (row.height() - block) / 2;
            painter->drawText(QRect(text.left(), top, text.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              RowText::elided(entry.title, titleMetrics, Qt::ElideRight, text.width()));
            painter->setFont(descriptionFont);
            painter->setPen(palette.color(QPalette::PlaceholderText));
            // simplified() folds line breaks and runs of spaces, so a multi-line description fits
            // its single line.
            painter->drawText(QRect(text.left(), top + titleMetrics.height(), text.width(), descriptionMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              RowText::elided(entry.description->simplified(), descriptionMetrics, Qt::ElideRight,
                                              text.width()));
        } else {
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                              RowText::elided(entry.title, titleMetrics, Qt::ElideRight, text.width()));
        }

        QStyleOptionButton buttonOption;
        // initFrom also copies the view's own rectangle and state, so both are overwritten
        // afterwards; otherwise the button would take the size and the focus of the whole list.
        buttonOption.initFrom(&m_view);
        buttonOption.rect = button;
        buttonOption.text = QStringLiteral("Select");
        buttonOption.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (m_pressedRow == index.row()) buttonOption.state |= QStyle::State_Sunken;
        buttonOption.fontMetrics = QFontMetrics(descriptionFont);
        painter->setFont(descriptionFont);
        m_view.style()->drawControl(QStyle::CE_PushButton, &buttonOption, painter, &m_view);
        painter->restore();
    }

    // A press on the button remembers its row; the release counts only on the same row's button,
    // and any release forgets it. Pressing one row and releasing on another therefore does
    // nothing. The second press of a double click arrives as a different event type and is
    // ignored, so a double click reports once.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool onButton = mouse->button() == Qt::LeftButton &&
                              CloneSourceListView::selectButtonRect(option.rect).contains(mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedRow = onButton ? index.row() : -1;
            // Repaints the whole viewport, since the pressed look may have to vanish from a
            // different row.
            m_view.viewport()->update();
            return onButton;
        }
        const bool clicked = onButton && m_pressedRow == index.row();
        m_pressedRow = -1;
        m_view.viewport()->update();
        if (clicked) emit m_view.selectClicked(m_model.entries()[index.row()]);
        return clicked;
    }

private:
    CloneSourceListView& m_view;
    const CloneSourceListModel& m_model;
    int m_pressedRow = -1;
};

}  // namespace

// The model must exist before the delegate, which keeps a reference to it; both are children of
// the view. Uniform sizes hold because every row reports the same height. Mouse tracking and the
// hover attribute let rows highlight without a button held down.
CloneSourceListView::CloneSourceListView(QWidget* parent) : QListView(parent), m_model(new CloneSourceListModel(this)) {
    setModel(m_model);
    setItemDelegate(new CloneSourceRowDelegate(*this, *m_model));
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
}

// An equal list returns early, sparing the view a reset when the sheet refreshes without a change.
void CloneSourceListView::setEntries(const QList<CloneSourceEntry>& entries) {
    if (entries == m_model->entries()) return;
    m_model->setEntries(entries);
}

const QList<CloneSourceEntry>& CloneSourceListView::entries() const { return m_model->entries(); }

// QRect's right() and center() are based on the last pixel inside. A row at 0,0 sized 400 by 38
// has right 399 and centre y 18, so the button starts at x = 399 - 8 - 58 = 333 and y = 18 - 11 +
// 1 = 8. The added 1 leaves 8 pixels both above and below its 22.
QRect CloneSourceListView::selectButtonRect(const QRect& rowRect) {
    return {rowRect.right() - 8 - selectButtonWidth, rowRect.center().y() - selectButtonHeight / 2 + 1,
            selectButtonWidth, selectButtonHeight};
}

#include "UI/DiffViewer/TabularCSVDiffView.h"

#include "Core/GitEngine/TextViewRows.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/FittedText.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DiffViewer/PreviewBudget.h"
#include "UI/DiffViewer/RichPreviewHeaderBar.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using TabularCSVDiff::Row;

namespace {

// The widest a column can be made, in pixels.
constexpr int widestColumn = 2000;
// The width, in pixels, of the start of a column title its section's size is measured on.
constexpr int measuredTitleWidth = 200;

QFont titleFont() { return DesignFonts::system(11.5, QFont::DemiBold); }

// What of a cell or title a column as wide as it can be made shows in `metrics`, on one row. Sizing a column
// to its contents lays out what it is handed, for every title and for up to a thousand cells, and nothing
// past this can change the size.
QString widestColumnShows(QStringView text, const QFontMetricsF& metrics) {
    return TextViewRows::oneRow(RowText::window(text, metrics, widestColumn));
}

}  // namespace

// Column 0 is the row number; column c + 1 shows data column c.
class CSVTableModel final : public QAbstractTableModel {
public:
    explicit CSVTableModel(QObject* parent) : QAbstractTableModel(parent), m_titleMetrics(titleFont()) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_table.rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_table.columnCount() + 1;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        if (section == 0) return QStringLiteral("#");
        // No more than the widest column shows: the header paints it elided and measures only its start.
        return section - 1 < m_table.headers.size() ? widestColumnShows(m_table.headers[section - 1], m_titleMetrics)
                                                    : QStringLiteral("Col %1").arg(section);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        const Row& row = m_table.rows[index.row()];
        if (index.column() == 0) return row.rowNumber();
        const int column = index.column() - 1;
        return row.kind == Row::Kind::removed ? row.oldCells.value(column) : row.newCells.value(column);
    }
    // The table shown before is freed off the main thread.
    void setTable(TabularCSVDiff::Table table) {
        beginResetModel();
        std::swap(m_table, table);
        endResetModel();
        freeOffMainThread(std::move(table));
    }
    const TabularCSVDiff::Table& table() const { return m_table; }

private:
    TabularCSVDiff::Table m_table;
    QFontMetricsF m_titleMetrics;
};

namespace {

// Paints a cell by its row's kind; a changed cell shows the old value struck through, an arrow and the new.
class CSVCellDelegate final : public QStyledItemDelegate {
public:
    CSVCellDelegate(const CSVTableModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Row& row = m_model.table().rows[index.row()];
        const QPalette& palette = option.palette;
        const QColor green = StandardColors::color(StandardColors::Name::green, palette);
        const QColor red = StandardColors::color(StandardColors::Name::red, palette);
        const QRect rect = option.rect;
        painter->save();
        const QColor rowTint = row.kind == Row::Kind::added     ? KelvoTheme::diffAddBackground(palette)
                               : row.kind == Row::Kind::removed ? KelvoTheme::diffDeleteBackground(palette)
                                                                : QColor(Qt::transparent);
        painter->fillRect(rect, rowTint);
        // The cell's texts are made readable on its tints as painted over the table.
        QColor ground = TextContrast::laidOver(rowTint, RowPainting::rowGround(option, false));
        const QRect text = rect.adjusted(8, 0, -8, 0);
        if (index.column() == 0) {
            painter->setFont(DesignFonts::monospaced(10.5));
            painter->setPen(TextContrast::readable(KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.35), ground));
            painter->drawText(rect.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, QString::number(row.rowNumber()));
            painter->restore();
            return;
        }
        const int column = index.column() - 1;
        const QFont font = DesignFonts::monospaced(11.5);
        const QFontMetrics metrics(font);
        painter->setFont(font);
        if (row.isCellChanged(column)) {
            const QColor changed = KelvoTheme::withOpacity(StandardColors::color(StandardColors::Name::orange, palette), 0.14);
            painter->fillRect(rect, changed);
            ground = TextContrast::laidOver(changed, ground);
            QFont struck = font;
            struck.setStrikeOut(true);
            const QString before = FittedText::elided(metrics, row.oldCells.value(column), Qt::ElideRight, text.width() / 2 - 8);
            painter->setFont(struck);
            painter->setPen(TextContrast::readable(red, ground));
            painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, before);
            int x = text.left() + metrics.horizontalAdvance(before) + 4;
            painter->setFont(font);
            painter->setPen(TextContrast::readable(ForegroundStyle::secondary(palette), ground));
            painter->drawText(QRect(x, text.top(), text.right() - x, text.height()), Qt::AlignVCenter | Qt::AlignLeft,
                              QStringLiteral("\u2192"));
            x += metrics.horizontalAdvance(QStringLiteral("\u2192")) + 4;
            QFont bold = font;
            bold.setWeight(QFont::DemiBold);
            painter->setFont(bold);
            painter->setPen(TextContrast::readable(green, ground));
            painter->drawText(QRect(x, text.top(), text.right() - x, text.height()), Qt::AlignVCenter | Qt::AlignLeft,
                              FittedText::elided(QFontMetrics(bold), row.newCells.value(column), Qt::ElideRight, text.right() - x));
        } else {
            const QColor color = row.kind == Row::Kind::removed ? red
                                 : row.kind == Row::Kind::added ? green
                                                                : ForegroundStyle::primary(palette);
            painter->setPen(TextContrast::readable(color, ground));
            painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                              FittedText::elided(metrics, index.data().toString(), Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

    // Asked of every cell of up to a thousand rows when a column is widened to its contents (a double-click on
    // its title's edge): the cell is laid out as far as the widest column shows it, in the view's font, as
    // Qt's own sizing would.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        cell.features |= QStyleOptionViewItem::HasDisplay;
        cell.text = widestColumnShows(index.data().toString(), QFontMetricsF(cell.font));
        const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), cell.widget);
    }

private:
    const CSVTableModel& m_model;
};

// The column titles, each elided to its section by the characters the section can show; Qt's own header
// would measure the whole title on every paint.
class CSVHeaderView final : public QHeaderView {
public:
    explicit CSVHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Qt lays out the first and last hundred titles for this, and does so again after a reset has already
    // asked once: each title is one row whatever its section's width, so once per table and font will do.
    QSize sizeHint() const override {
        if (!m_sizeHint.isValid()) m_sizeHint = QHeaderView::sizeHint();
        return m_sizeHint;
    }

    // A new table is measured afresh, before the reset that shows it asks for the size (the view sets its one
    // model once, so this connects once).
    void setModel(QAbstractItemModel* model) override {
        QHeaderView::setModel(model);
        if (model) connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_sizeHint = {}; });
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_sizeHint = {};
        return QHeaderView::event(event);
    }

    // A title's size is measured on its start, as Qt measures it otherwise: every title is one row, elided
    // to its section when painted, and a hundred titles laid out at a wide column's length each (a script
    // shaped in a fallback font) held the first frame for most of a tenth of a second.
    QSize sectionSizeFromContents(int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        QFont bold = font();
        bold.setBold(true);
        option.fontMetrics = QFontMetrics(bold);
        const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        option.text = FittedText::leadingPart(title, measuredTitleWidth).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
        option.text = FittedText::elided(option.fontMetrics, option.text, Qt::ElideRight,
                                         style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width() - margin);
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }

private:
    mutable QSize m_sizeHint;
};

}  // namespace

TabularCSVDiffView::TabularCSVDiffView(QChar delimiter, QWidget* parent)
    : QWidget(parent),
      m_delimiter(delimiter),
      m_summary(new QLabel(this)),
      m_changedRowsOnly(new QCheckBox("Changed Rows Only", this)),
      m_pages(new QStackedWidget(this)),
      m_view(new QTableView(m_pages)),
      m_tooLarge(new ContentUnavailableView(
          "Too Large to Preview", "doc",
          "A version is larger than the preview reads. Switch the preview off to see the diff.", m_pages)),
      m_model(new CSVTableModel(this)) {
    setObjectName("TabularCSVDiffView");
    auto* header = new RichPreviewHeaderBar(
        "tablecells", QStringLiteral("Tabular %1 Diff").arg(delimiter == u'\t' ? "TSV" : "CSV"), this);
    m_summary->setObjectName("csvSummary");
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setFont(DesignFonts::monospaced(11));
    keepTextReadable(*m_summary, [](const QPalette& palette) {
        return KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.4);
    });
    header->row()->addWidget(m_summary);
    header->row()->addStretch(1);
    m_changedRowsOnly->setObjectName("csvChangedRowsOnly");
    m_changedRowsOnly->setFont(DesignFonts::system(11.5));
    header->row()->addWidget(m_changedRowsOnly);

    m_view->setObjectName("csvTable");
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CSVCellDelegate(*m_model, m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setHorizontalHeader(new CSVHeaderView(m_view));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(DesignFonts::monospaced(11.5)).height() + 10);
    m_view->horizontalHeader()->setDefaultSectionSize(166);
    m_view->horizontalHeader()->setMinimumSectionSize(40);
    m_view->horizontalHeader()->setMaximumSectionSize(widestColumn);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->horizontalHeader()->setFont(titleFont());
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setShowGrid(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    m_tooLarge->setObjectName("csvTooLarge");
    m_pages->addWidget(m_view);
    m_pages->addWidget(m_tooLarge);
    column->addWidget(m_pages, 1);
    connect(m_changedRowsOnly, &QCheckBox::toggled, this, &TabularCSVDiffView::rebuild);
    setTexts({}, {});
}

void TabularCSVDiffView::setTexts(const QString& beforeText, const QString& afterText) {
    if (m_before == beforeText && m_after == afterText) return;
    m_before = beforeText;
    m_after = afterText;
    rebuild();
}

void TabularCSVDiffView::rebuild() {
    const QString before = m_before.value_or(QString()), after = m_after.value_or(QString());
    if (before.size() > PreviewBudget::documentCharacters || after.size() > PreviewBudget::documentCharacters) {
        m_building.cancel();
        showTooLarge();
        return;
    }
    m_building.start(
        this,
        [before, after, delimiter = m_delimiter, changedRowsOnly = m_changedRowsOnly->isChecked()] {
            // A table beyond the budget is let go here, off the main thread: freeing millions of cells takes time.
            TabularCSVDiff::Table table =
                TabularCSVDiff::compare(before, after, delimiter, changedRowsOnly, PreviewBudget::tableRows);
            return table.columnCount() > PreviewBudget::tableColumns ? std::nullopt : std::optional(std::move(table));
        },
        [this](std::optional<TabularCSVDiff::Table> table) {
            if (!table) return showTooLarge();
            m_model->setTable(std::move(*table));
            m_view->setColumnWidth(0, 56);
            m_summary->setText(summary());
            m_pages->setCurrentWidget(m_view);
        });
}

void TabularCSVDiffView::showTooLarge() {
    m_model->setTable({});
    m_summary->setText(summary());
    m_pages->setCurrentWidget(m_tooLarge);
}

const TabularCSVDiff::Table& TabularCSVDiffView::table() const { return m_model->table(); }

QString TabularCSVDiffView::summary() const {
    const QString shown = QStringLiteral("%1 rows \u00B7 %2 columns").arg(table().rows.size()).arg(table().columnCount());
    if (table().rowsLeftOut == 0) return shown;
    return shown + QStringLiteral(" \u00B7 %L1 more rows left out").arg(table().rowsLeftOut);
}

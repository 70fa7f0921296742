/*
 * Lists changed files as painted rows under a counted header and reports clicks without acting on
 * them. Data enters through setFiles(), which fills the model, sets the count and switches between
 * the empty text and the list. The delegate reads the model's public fields directly instead of
 * asking data(), and shares the strip's style by reference. The highlighted row is not a Qt
 * selection, which is turned off, but an id held in the model: a click emits a signal, and the
 * highlight moves only when the owner calls setFiles() again.
 */
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/History/ChangedFilesStrip.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/CountBadge.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FileStatusBadge.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

// The files the strip lists, and which one is chosen.
class ChangedFileListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(files.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return files[index.row()].path;
    }

    // A reset invalidates the view's indexes and makes it lay out again, so it is kept for a list
    // that really differs. When only the choice moves, a repaint is enough.
    void set(const QList<FileChange>& newFiles, const std::optional<QUuid>& newChosen) {
        const bool sameFiles = newFiles == files;
        chosenID = newChosen;
        if (sameFiles) {
            // Reports the whole range because both the old and the new chosen row must be
            // repainted. An empty list has no last row, so it reports nothing.
            if (!files.isEmpty()) Q_EMIT dataChanged(index(0), index(int(files.size()) - 1));
            return;
        }
        beginResetModel();
        files = newFiles;
        endResetModel();
    }

    QList<FileChange> files;
    std::optional<QUuid> chosenID;
};

namespace {

using KelvoTheme::withOpacity;

constexpr qreal outerHorizontalPadding = 6;
constexpr qreal innerHorizontalPadding = 10;
constexpr qreal rowSpacing = 2;
constexpr qreal itemSpacing = 8;

class ChangedFileDelegate final : public QStyledItemDelegate {
public:
    ChangedFileDelegate(const ChangedFilesStrip::Style& style, const ChangedFileListModel& model, QObject* parent)
        : QStyledItemDelegate(parent),
          m_style(style),
          m_model(model),
          m_pathFont(DesignFonts::monospaced(12)),
          m_chosenPathFont(DesignFonts::monospaced(12, QFont::DemiBold)),
          m_countFont(DesignFonts::monospaced(10.5)) {}

    // Every row gets the same height, which the list's uniform item sizes rely on. It is measured
    // with the bolder font, so a row does not need to grow when it becomes the chosen one. With
    // content 16 high and a padding of 4.5, the hint is 16 + 9 + 2 = 27.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const qreal content = std::max<qreal>(FileStatusBadge::badgeSize.height(), QFontMetricsF(m_chosenPathFont).height());
        return {option.rect.width(), int(std::ceil(content + 2 * m_style.verticalRowPadding + rowSpacing))};
    }

    // Works from the outside in: card, badge at the left, counts from the right edge, and last the
    // path in whatever width remains between them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const FileChange& file = m_model.files[index.row()];
        // With no chosen id the comparison is false for each row, so nothing is highlighted.
        const bool chosen = m_model.chosenID == file.id;
        const QPalette& palette = option.palette;
        const QColor accent = StandardColors::accent(palette);
        // Half the spacing is taken off above and below, so neighbouring cards stand 2 apart while
        // the item rectangles still touch. An item 300 wide gives a card from 6 to 294 and content
        // from 16 to 284.
        const QRectF row = QRectF(option.rect).adjusted(outerHorizontalPadding, rowSpacing / 2, -outerHorizontalPadding,
                                                        -rowSpacing / 2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (chosen) {
            ShapePainting::fillAndStrokeInside(*painter, row, m_style.cornerRadius,
                                               withOpacity(accent, m_style.selectedFillOpacity),
                                               withOpacity(accent, m_style.selectedStrokeOpacity));
        }
        const QRectF content = row.adjusted(innerHorizontalPadding, m_style.verticalRowPadding, -innerHorizontalPadding,
                                            -m_style.verticalRowPadding);
        const QRectF badge(content.left(), content.center().y() - FileStatusBadge::badgeSize.height() / 2.0,
                           FileStatusBadge::badgeSize.width(), FileStatusBadge::badgeSize.height());
        // One ground colour serves both the badge and the contrast of the counts, so they are
        // judged against the same background.
        const QColor ground = RowPainting::rowGround(option, chosen, m_style.selectedFillOpacity);
        FileStatusBadge::paint(*painter, badge, file.status, /*onAccent*/ false, palette, ground);

        // The counts, right-aligned: "+a" in green and "-d" in red.
        QStringList counts;
        QList<QColor> colors;
        // With 3 additions and no deletions the together style gives "+3 -0" and the other gives
        // "+3". With neither, both styles show nothing.
        const bool anyCount = file.additions > 0 || file.deletions > 0;
        if (anyCount && (m_style.showsBothCountsTogether || file.additions > 0)) {
            counts << QStringLiteral("+%1").arg(file.additions);
            colors << StandardColors::color(StandardColors::Name::green, palette);
        }
        if (anyCount && (m_style.showsBothCountsTogether || file.deletions > 0)) {
            counts << QStringLiteral("-%1").arg(file.deletions);
            colors << StandardColors::color(StandardColors::Name::red, palette);
        }
        const QFontMetricsF countMetrics(m_countFont);
        qreal right = content.right();
        painter->setFont(m_countFont);
        // Runs backwards so that the last count sits at the right edge. With `right` at 284 and
        // widths 14 and 21, "-d" spans 270 to 284, "+a" spans 245 to 266, and `right` ends at 241.
        for (qsizetype i = counts.size() - 1; i >= 0; --i) {
            const qreal width = countMetrics.horizontalAdvance(counts[i]);
            painter->setPen(TextContrast::readable(colors[i], ground));
            painter->drawText(QRectF(right - width, content.top(), width, content.height()),
                              Qt::AlignRight | Qt::AlignVCenter, counts[i]);
            right -= width + 4;
        }

        const QFont& pathFont = chosen ? m_chosenPathFont : m_pathFont;
        // Leaves 8 after the badge and 8 before the counts, so with `right` at 241 the path stops
        // at 233. In a very narrow pane the difference turns negative and is held at 0.
        const QRectF path(badge.right() + itemSpacing, content.top(),
                          std::max(0.0, right - itemSpacing - badge.right() - itemSpacing), content.height());
        painter->setFont(pathFont);
        painter->setPen(ForegroundStyle::primary(palette));
        // Cutting in the middle keeps the file name at the end of the path visible. The text is
        // measured with the same font it is drawn in.
        painter->drawText(path, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          RowText::elided(file.path, QFontMetricsF(pathFont), Qt::ElideMiddle, path.width()));
        painter->restore();
    }

private:
    // A reference to the strip's own member, not to the constructor's argument, which is gone once
    // the strip is built.
    const ChangedFilesStrip::Style& m_style;
    const ChangedFileListModel& m_model;
    QFont m_pathFont;
    QFont m_chosenPathFont;
    QFont m_countFont;
};

}  // namespace

// The argument is moved into the member first, so everything below must read m_style and not
// `style`.
ChangedFilesStrip::ChangedFilesStrip(Style style, QWidget* parent) : QWidget(parent), m_style(std::move(style)) {
    setObjectName("changedFilesStrip");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName("changedFilesHeader");
    // Left unfilled so that the band drawn in paintEvent() shows through from behind.
    header->setAutoFillBackground(false);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 6, 14, 6);
    auto* title = new QLabel(m_style.title, header);
    title->setFont(DesignFonts::system(11, QFont::DemiBold));
    title->setForegroundRole(QPalette::PlaceholderText);
    headerRow->addWidget(title);
    m_count = new CountBadge({DesignFonts::system(10.5, QFont::DemiBold), 5.5, 1, 0.07}, header);
    m_count->setObjectName("changedFilesCount");
    headerRow->addWidget(m_count);
    headerRow->addStretch(1);
    column->addWidget(header);

    m_content = new QStackedWidget(this);
    m_emptyText = new QLabel(m_style.emptyText, m_content);
    m_emptyText->setObjectName("changedFilesEmptyText");
    m_emptyText->setFont(DesignFonts::system(11.5));
    m_emptyText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_emptyText->setContentsMargins(14, 10, 14, 10);
    keepTextReadable(*m_emptyText, ForegroundStyle::tertiary);
    // The order of the pages matters: the empty text is page 0 and the list page 1, and setFiles()
    // picks them by number.
    m_content->addWidget(m_emptyText);

    m_model = new ChangedFileListModel(this);
    m_list = new QListView(m_content);
    m_list->setObjectName("changedFilesList");
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ChangedFileDelegate(m_style, *m_model, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Qt would otherwise keep a selection of its own beside the model's chosen id.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setContentsMargins(0, 4, 0, 4);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_content->addWidget(m_list);
    column->addWidget(m_content, 1);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) Q_EMIT fileClicked(m_model->files[index.row()].id);
    });
    // The position is in the viewport's coordinates, so the viewport maps it to the screen. A
    // right click below the last row hits no index and reports nothing.
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint& position) {
        const QModelIndex index = m_list->indexAt(position);
        if (index.isValid()) Q_EMIT fileMenuRequested(m_model->files[index.row()], m_list->viewport()->mapToGlobal(position));
    });
}

// An id that matches none of the files is accepted and simply leaves every row plain.
void ChangedFilesStrip::setFiles(const QList<FileChange>& files, const std::optional<QUuid>& chosenID) {
    m_model->set(files, chosenID);
    m_count->setCount(files.size());
    m_content->setCurrentIndex(files.isEmpty() ? 0 : 1);
}

// Refers to the model's own list, so its contents change with the next setFiles().
const QList<FileChange>& ChangedFilesStrip::files() const { return m_model->files; }

void ChangedFilesStrip::paintEvent(QPaintEvent*) {
    // The header's band; the list below stands on the pane's own background.
    QPainter painter(this);
    // Finds the header by its object name, so this string and the one set in the constructor must
    // change together.
    const QWidget* header = findChild<QWidget*>(QStringLiteral("changedFilesHeader"));
    painter.fillRect(header->geometry(), withOpacity(palette().color(QPalette::Base), 0.6));
}

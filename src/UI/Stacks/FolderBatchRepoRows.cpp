/*
 * Holds the repository rows of the batch sheet and paints them, with check box, name, branch
 * detail and last outcome. The model keeps three separate inputs, the repositories, the chosen ids
 * and the results, and joins them by row when asked. The delegate reads them straight from the
 * model while painting and keeps no state about the rows. A click on a box leaves the delegate as
 * a signal; the sheet changes the selection and gives it back to the model, which then repaints.
 */
#include "UI/Stacks/FolderBatchRepoRows.h"

#include "Core/Models/ChangedFileCount.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/Sheets/SheetStyle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int rowHeight = 40;
constexpr int horizontalInset = 10;
constexpr int checkBoxSide = 18;

// Centres the symbol in the box by its logical size. On a screen with ratio 2, a pixmap 30 pixels
// wide counts as 15, so it is moved left by 7.5 from the centre; raw pixels would put it off
// centre. A symbol without a pixmap draws nothing.
void drawSymbol(QPainter& painter, const QString& symbol, const QRectF& box, qreal points, const QColor& color) {
    const QPixmap pixmap = symbolPixmap(symbol, QSizeF(points, points), color, painter.device()->devicePixelRatioF());
    if (pixmap.isNull()) return;
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), pixmap);
}

}  // namespace

// A full reset, because the number of rows may change. The other two setters leave the rows in
// place and only ask for a repaint, so the list keeps its scroll position.
void FolderBatchRepoRowsModel::setRepositories(const QList<RepositoryItem>& repositories) {
    beginResetModel();
    m_repositories = repositories;
    endResetModel();
}

void FolderBatchRepoRowsModel::setSelection(const QSet<QUuid>& selected) {
    m_selected = selected;
    repaintAll();
}

void FolderBatchRepoRowsModel::setResults(const QList<FolderBatchRepoResult>& results) {
    m_results = results;
    repaintAll();
}

void FolderBatchRepoRowsModel::repaintAll() {
    // The range is inclusive: five repositories give rows 0 to 4. An empty list has no valid first
    // or last index, so nothing is emitted.
    if (!m_repositories.isEmpty()) emit dataChanged(index(0), index(int(m_repositories.size()) - 1));
}

int FolderBatchRepoRowsModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_repositories.size());
}

QVariant FolderBatchRepoRowsModel::data(const QModelIndex& index, int role) const {
    // Views get only the name through the roles; the delegate fetches the rest with detail,
    // isSelected and result.
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return m_repositories[index.row()].name;
}

QString FolderBatchRepoRowsModel::detail(int row) const {
    const RepositoryItem& repository = m_repositories[row];
    QString detail = QStringLiteral("Current: ") + repository.currentBranch;
    // Three changed files on main give "Current: main · 3 dirty"; with none, the text stops after
    // the branch.
    if (const int dirty = changedFileCount(repository.workingCopyFiles); dirty > 0)
        detail += QStringLiteral(" \u00B7 ") + QString::number(dirty) + QStringLiteral(" dirty");
    return detail;
}

// Results are looked up by repository name, so their order need not follow the rows. No match, as
// before the first run, gives nullopt and the row is painted without an outcome.
std::optional<FolderBatchRepoResult> FolderBatchRepoRowsModel::result(int row) const {
    const QString& name = m_repositories[row].name;
    for (const FolderBatchRepoResult& candidate : m_results)
        if (candidate.repoName == name) return candidate;
    return std::nullopt;
}

// Shared by paint and editorEvent, so the clickable area follows the drawn box. For a row at top 0
// and 40 high, the integer centre is 19, so the box starts at 10 and ends at 27.
QRect FolderBatchRepoRowDelegate::checkBoxRect(const QRect& rowRect) {
    return QRect(rowRect.left() + horizontalInset, rowRect.center().y() - checkBoxSide / 2, checkBoxSide, checkBoxSide);
}

QSize FolderBatchRepoRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

void FolderBatchRepoRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    // The cast is unchecked: the delegate must be used on a view whose model is this class itself,
    // not a proxy around it.
    const auto* model = static_cast<const FolderBatchRepoRowsModel*>(index.model());
    const RepositoryItem& repository = model->repository(index.row());
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Each row but the first draws the line along its own top edge. The half-pixel offset puts a
    // pen of width 1 on a single pixel line instead of smearing it over two.
    if (index.row() > 0) {
        painter->setPen(QPen(SheetStyle::separator(palette, 0.5), 1));
        painter->drawLine(QPointF(rect.left() + horizontalInset, rect.top() + 0.5),
                          QPointF(rect.right() - horizontalInset, rect.top() + 0.5));
    }

    const bool selected = model->isSelected(index.row());
    drawSymbol(*painter, selected ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
               checkBoxRect(rect), 15,
               selected ? StandardColors::accent(palette) : ForegroundStyle::secondary(palette));

    // The row is laid out from the right: the outcome takes its room first, and each part moves
    // this edge left for the next. The message gets at most 45% of the row, so a long error cannot
    // push out the name.
    qreal right = rect.right() - horizontalInset;
    if (const auto result = model->result(index.row())) {
        const bool succeeded = result->status == FolderBatchRepoResult::Status::succeeded;
        const QFont font = DesignFonts::system(11);
        const QFontMetricsF metrics(font);
        const QString message = RowText::elided(result->message, metrics, Qt::ElideRight, rect.width() * 0.45);
        const qreal width = metrics.horizontalAdvance(message);
        painter->setFont(font);
        painter->setPen(succeeded ? ForegroundStyle::secondary(palette)
                                  : ForegroundStyle::signal(KelvoTheme::coralSignal(), palette));
        painter->drawText(QRectF(right - width, rect.top(), width + 1, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          message);
        right -= width + 4;
        drawSymbol(*painter, succeeded ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill"),
                   QRectF(right - 14, rect.top(), 14, rect.height()), 12,
                   succeeded ? KelvoTheme::aquamarine() : KelvoTheme::coralSignal());
        right -= 14 + 8;
    }

    // QRect::right() is the last pixel inside, hence the extra 1 before the gap of 8. In a row
    // from 0 and 600 wide, the text starts at 36 and has 553 without an outcome; a message 100
    // wide moves the right edge from 589 to 463 and leaves 427.
    const qreal x = checkBoxRect(rect).right() + 1 + 8;
    const qreal width = right - x;
    const QFont nameFont = DesignFonts::system(12.5, QFont::Medium);
    const QFont detailFont = DesignFonts::monospaced(10.5);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    // Centres name and detail as one block with a gap of 1: heights of 16 and 13 make 30, so
    // around a centre of 19 the block starts at 4.
    const qreal top = rect.center().y() - (nameMetrics.height() + 1 + detailMetrics.height()) / 2;
    painter->setFont(nameFont);
    painter->setPen(ForegroundStyle::primary(palette));
    painter->drawText(QRectF(x, top, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(repository.name, nameMetrics, Qt::ElideRight, width));
    const QString detail = model->detail(index.row());
    painter->setFont(detailFont);
    painter->setPen(ForegroundStyle::secondary(palette));
    painter->drawText(QRectF(x, top + nameMetrics.height() + 1, width, detailMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, RowText::elided(detail, detailMetrics, Qt::ElideRight, width));
    // The view uses the same painter for the other rows, so pen, font and antialiasing must not
    // carry over.
    painter->restore();
}

bool FolderBatchRepoRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) {
    // Only the release counts, so one click toggles once; other events go back to the view as not
    // handled.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A little room around the box, as a check box's click area has.
    if (mouse->button() != Qt::LeftButton ||
        !checkBoxRect(option.rect).adjusted(-4, -4, 4, 4).contains(mouse->position().toPoint()))
        return false;
    // Nothing is changed here: the box looks different only after the receiver has given the model
    // a new selection.
    emit checkBoxClicked(index.row());
    return true;
}

/*
 * Draws a folder row as symbol, name and menu button, and turns a left click on the button into
 * pickerClicked. Painting and click handling both take the button's place from pickerRect, so the
 * area that reacts is the area that is drawn.
 */
#include "UI/Tools/FolderIdentityRowDelegate.h"

#include "Core/Models/FolderCatalog.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QAbstractItemView>
#include <QPainter>

FolderIdentityRowDelegate::FolderIdentityRowDelegate(const RecordListModel<LogicalFolder>& model,
                                                     std::function<QString(const LogicalFolder&)> choiceTitle,
                                                     QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_choiceTitle(std::move(choiceTitle)) {}

QSize FolderIdentityRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, rowHeight};
}

QRect FolderIdentityRowDelegate::pickerRect(const QStyleOptionViewItem& option) const {
    QRect rect = RowButtonPainting::buttonRect(option.widget, option.rect, option.rect.right(), QStringLiteral("M"),
                                               /*hasMenu*/ true);
    // Replaces the left edge worked out from the short title, so the buttons of all rows line up:
    // a row ending at 599 gets a button starting at 339.
    rect.setLeft(option.rect.right() - pickerWidth);
    return rect;
}

void FolderIdentityRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const LogicalFolder& folder = m_model.record(index.row());
    const QPalette& palette = option.palette;
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    RowPainting::drawSymbol(*painter, QPointF(row.left() + 1, row.center().y() - 8), folder.symbolName, 16,
                            color(folder.tint));
    const QRect picker = pickerRect(option);
    const QFontMetrics metrics(option.widget ? option.widget->font() : painter->font());
    // The title gets 220 of the button's 260 pixels; the rest is for its edges and menu mark.
    RowButtonPainting::paintButton(*painter, option, picker,
                                   RowText::elided(m_choiceTitle(folder), metrics, Qt::ElideRight, pickerWidth - 40),
                                   /*hasMenu*/ true);
    const QFont nameFont = DesignFonts::system(12.5, QFont::Medium);
    const int x = row.left() + 18 + 10;
    // For a row from 0 to 599 this is 339 - 10 - 28 = 301. A row too narrow for a name gives 0,
    // not a negative width.
    const int width = std::max(0, picker.left() - 10 - x);
    RowPainting::drawElidedText(*painter, QRect(x, row.top(), width, row.height()), nameFont,
                                ForegroundStyle::primary(palette), folder.name);
    painter->restore();
}

bool FolderIdentityRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QRect picker = pickerRect(option);
    if (index.isValid() && RowButtonPainting::isLeftClickIn(event, picker)) {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // A copy, as a receiver may refill the model while it still uses the folder.
        const LogicalFolder folder = m_model.record(index.row());
        // Item rectangles are in viewport coordinates, so the viewport does the mapping.
        emit pickerClicked(folder, view ? view->viewport()->mapToGlobal(picker.bottomLeft()) : picker.bottomLeft());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

/*
 * Paints a remote as a row of name, buttons and URL lines, and reports clicks on the three buttons
 * with the remote they belong to. Row height, painting, clicks and tooltips all ask the same
 * callback whether the remote is being edited, and such a row gets a different height and no
 * content or buttons of its own. The button rectangles are computed anew from the row's rectangle
 * each time, which keeps painting and hit testing in step without stored geometry.
 */
#include "UI/RefSheets/RemoteRowDelegate.h"

#include "Core/Models/CredentialMasking.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/RefSheets/RowButtonPainting.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int horizontalPadding = 14;
constexpr int spacing = 8;
constexpr int topPadding = 4;
constexpr int topLineHeight = 24;
constexpr int copyButtonSide = 20;
const QString editTitle = QStringLiteral("Edit");
const QString removeTitle = QStringLiteral("Remove");

} // namespace

RemoteRowDelegate::RemoteRowDelegate(const RecordListModel<GitRemote>& model,
                                     std::function<bool(const QString&)> isEditing, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_isEditing(std::move(isEditing)) {}

// The comparison uses the stored URLs, before masking. A single push URL equal to the fetch URL
// adds nothing, and neither does an empty list. Otherwise each push URL gets a line, even one that
// repeats the fetch URL: fetch A with pushes A and B gives three lines.
QStringList RemoteRowDelegate::urlLines(const GitRemote& remote) {
    QStringList lines{maskURLCredentials(remote.fetchURL)};
    // Pushes that go elsewhere than fetches, or to several places, would otherwise go unseen.
    if (remote.pushURLs == QStringList{remote.fetchURL}) return lines;
    for (const QString& pushURL : remote.pushURLs) lines.append(QStringLiteral("Push: ") + maskURLCredentials(pushURL));
    return lines;
}

// The base height covers one URL line and each further line adds 16: a remote with three lines is
// 52 + 2 * 16 = 84 high. As the height also depends on the editing state, the view must lay out
// its items again when that changes.
QSize RemoteRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const GitRemote& remote = m_model.record(index.row());
    if (m_isEditing(remote.name)) return {0, editingRowHeight};
    return {0, rowHeight + int(urlLines(remote).size() - 1) * pushURLLineHeight};
}

QRect RemoteRowDelegate::topLine(const QStyleOptionViewItem& option) const {
    return QRect(option.rect.left() + horizontalPadding, option.rect.top() + topPadding,
                 option.rect.width() - horizontalPadding * 2, topLineHeight);
}

// The buttons are placed from the right, each measured from the one after it: "Remove" at the
// line's end, "Edit" before it, then the copy icon. A change to one title's width therefore moves
// the buttons to its left.
QRect RemoteRowDelegate::buttonRect(const QStyleOptionViewItem& option, Button button) const {
    const QRect line = topLine(option);
    const QRect remove = RowButtonPainting::buttonRect(option.widget, line, line.right(), removeTitle);
    if (button == Button::remove) return remove;
    const QRect edit = RowButtonPainting::buttonRect(option.widget, line, remove.left() - spacing, editTitle);
    if (button == Button::edit) return edit;
    return RowButtonPainting::iconButtonRect(line, edit.left() - spacing, copyButtonSide);
}

void RemoteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GitRemote& remote = m_model.record(index.row());
    const QPalette& palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The bottom divider is drawn before the editing check, so a row under the editor has one too.
    painter->setPen(KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.08));
    painter->drawLine(option.rect.left() + horizontalPadding, option.rect.bottom(),
                      option.rect.right() - horizontalPadding, option.rect.bottom());
    if (m_isEditing(remote.name)) {
        painter->restore();
        return;
    }
    const QRect line = topLine(option);
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QColor accent = StandardColors::accent(palette);
    const QPixmap cloud = symbolPixmap(u"cloud", QSizeF(14, 14), accent, ratio);
    // Centres the 14 pixel symbol: in a row at y 0 the line covers 4 to 27 with its centre at 15,
    // so the symbol covers 9 to 22, with 5 pixels free on both sides.
    painter->drawPixmap(QPoint(line.left(), line.center().y() - 6), cloud);

    const QRect copy = buttonRect(option, Button::copy);
    const QPixmap copySymbol = symbolPixmap(u"doc.on.doc", QSizeF(13, 13), ForegroundStyle::secondary(palette), ratio);
    painter->drawPixmap(copy.center() - QPoint(6, 6), copySymbol);
    RowButtonPainting::paintButton(*painter, option, buttonRect(option, Button::edit), editTitle);
    // The red title is set on a copy of the option, so that it colours this button alone.
    QStyleOptionViewItem destructive = option;
    destructive.palette.setColor(QPalette::ButtonText,
                                 buttonTitleColor(StandardColors::color(StandardColors::Name::red, palette), palette,
                                                  option.widget));
    RowButtonPainting::paintButton(*painter, destructive, buttonRect(option, Button::remove), removeTitle);

    const int nameLeft = line.left() + 14 + spacing;
    const QFont nameFont = DesignFonts::system(13, QFont::DemiBold);
    painter->setFont(nameFont);
    painter->setPen(ForegroundStyle::primary(palette));
    // The name ends before the copy icon; in a narrow row the width stops at 0 instead of going
    // negative.
    const int nameWidth = std::max(0, copy.left() - spacing - nameLeft);
    painter->drawText(QRect(nameLeft, line.top(), nameWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      RowText::elided(remote.name, QFontMetrics(nameFont), Qt::ElideRight, nameWidth));

    // Credentials in a URL never show; the copy button and the edit field have the URL as stored.
    const QFont urlFont = DesignFonts::monospaced(11);
    painter->setFont(urlFont);
    painter->setPen(ForegroundStyle::secondary(palette));
    // bottom() is the line's last pixel row, so 1 steps past it and 6 is the gap. In a row at y 0
    // the first URL starts at 27 + 1 + 6 = 34, the next at 50.
    QRect urlRect(line.left(), line.bottom() + 1 + 6, line.width(), QFontMetrics(urlFont).height());
    for (const QString& url : urlLines(remote)) {
        // Elided in the middle, so both the host at the start and the repository at the end stay
        // readable.
        painter->drawText(urlRect, Qt::AlignLeft | Qt::AlignVCenter,
                          RowText::elided(url, QFontMetrics(urlFont), Qt::ElideMiddle, urlRect.width()));
        urlRect.translate(0, pushURLLineHeight);
    }
    painter->restore();
}

// A row being edited has no painted buttons, so its clicks are not tested against them. Otherwise
// the first button containing a left click is reported and the event counts as handled; anything
// else goes to the base class.
bool RemoteRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (index.isValid() && !m_isEditing(m_model.record(index.row()).name)) {
        for (const Button button : {Button::copy, Button::edit, Button::remove}) {
            if (RowButtonPainting::isLeftClickIn(event, buttonRect(option, button))) {
                emit buttonClicked(m_model.record(index.row()), button);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// The copy button is the one without a title, so it alone gets a tooltip. The event position and
// the option's rectangle are both in viewport coordinates and can be compared directly.
bool RemoteRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid() && !m_isEditing(m_model.record(index.row()).name) &&
        buttonRect(option, Button::copy).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Copy Remote URL"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

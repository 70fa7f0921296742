/*
 * Paints each proposal as a card and turns clicks and typing into signals, leaving the data to the
 * receiver. layoutRow is the one source of geometry: measuring, painting, hit testing and editor
 * placement all call it, so what is drawn and what reacts stay in the same place. During a rename,
 * createEditor builds the field, setEditorData fills it and updateEditorGeometry places it, while
 * paint leaves out the name and pencil underneath. The signals carry row numbers, which hold only
 * until the model's rows are rebuilt.
 */
#include "UI/Repositories/AutoGroupRepositoriesSheetRowDelegate.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "UI/AI/AISheetParts.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/RowText.h"
#include "UI/DesignSystem/ShapePainting.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/WrappedLines.h"
#include "UI/Repositories/AutoGroupRepositoriesSheetModel.h"
#include "UI/Sheets/SheetStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr qreal rowGap = 3;  // above and below each card: 6 between two rows
constexpr qreal paddingX = 12, paddingY = 9;
constexpr qreal titleHeight = 20;
// Width of the name field alone. The editor is 60 wider: a gap of 6, then 54 for the Done button.
constexpr qreal editorWidth = 190;

// The fonts are built on call, not as constants, because a QFont needs the application object.
// Measuring and drawing share these functions; a different font in one of them would make texts
// overflow their boxes.
QFont nameFont() { return DesignFonts::system(13, QFont::DemiBold); }
QFont detailFont() { return DesignFonts::monospaced(11); }
QFont namesFont() { return DesignFonts::system(11.5); }
QFont badgeFont() { return DesignFonts::system(10, QFont::Medium); }

// Where the parts of one row lie.
struct RowLayout {
    QRectF card;
    QRectF checkbox;
    // Left edge of the source symbol, the detail line and the member names.
    qreal columnLeft = 0;
    qreal columnWidth = 0;
    // During a rename this covers the field and the Done button, so the badges start after them.
    QRectF name;
    // Empty during a rename.
    QRectF pencil;
};

qreal nameWidth(const AutoGroupRepositoriesSheetModel::Row& row, qreal columnWidth) {
    const QFontMetricsF metrics(nameFont());
    // The name takes at most 45% of the column, which leaves room for the badges on the same line.
    // A column of 500 allows 225.
    const qreal room = columnWidth * 0.45;
    return RowText::fittedWidth(row.shownName, metrics, room);
}

// Works out the parts of a row from its rectangle. With a rectangle 600 wide at 0,0 the card runs
// from x 0 to 600 and starts at y 3, the checkbox sits at 12,14, the text column starts at 36 and
// is 548 wide, and the name starts at 55,12.
RowLayout layoutRow(const QRect& rect, const AutoGroupRepositoriesSheetModel::Row& row) {
    RowLayout layout;
    layout.card = QRectF(rect).adjusted(0, rowGap, 0, -rowGap);
    const qreal left = layout.card.left() + paddingX;
    const qreal top = layout.card.top() + paddingY;
    layout.checkbox = QRectF(left, top + 2, 14, 14);
    // Checkbox width of 14, then a gap of 10.
    layout.columnLeft = left + 14 + 10;
    layout.columnWidth = layout.card.right() - paddingX - 4 - layout.columnLeft;
    // Skips the source symbol, 12 wide, and a gap of 7.
    const qreal nameLeft = layout.columnLeft + 12 + 7;
    const qreal width = row.isEditing ? editorWidth + 60 : nameWidth(row, layout.columnWidth);
    layout.name = QRectF(nameLeft, top, width, titleHeight);
    // A null rectangle during a rename, so callers must check isEditing before using it.
    layout.pencil = row.isEditing ? QRectF() : QRectF(layout.name.right() + 4, top + 3, 14, 14);
    return layout;
}

// The member names as shown: at most two lines, the count of the others never cut.
QStringList memberLines(const AutoGroupProposal& proposal, qreal width) {
    // sizeHint and paint both call this with the same column width. If they differed, the reserved
    // height would not match the lines drawn.
    const ProposalMembers members = proposalMembers(proposal);
    return wrappedLinesEndingWith(members.names, members.more, namesFont(), width, 2);
}

// A capsule in a faint `fill` with `text` in `color`, as dark or light as reading it there takes.
// A capsule on the card, whose colour (over the sheet) is `ground`.
qreal paintBadge(QPainter& painter, const QColor& ground, qreal x, qreal centreY, const QString& text, const QColor& color,
                 const QColor& fill, const QFont& font) {
    const QFontMetricsF metrics(font);
    // The capsule is 12 wider than its text, 6 on each side, and is centred on centreY.
    const QRectF badge(x, centreY - metrics.height() / 2 - 1.5, metrics.horizontalAdvance(text) + 12, metrics.height() + 3);
    ShapePainting::fillCapsule(painter, badge, fill);
    painter.setFont(font);
    painter.setPen(TextContrast::onFill(color, fill, ground));
    painter.drawText(badge, Qt::AlignCenter, text);
    // The left edge for the next badge. A text 30 wide at x 100 ends its capsule at 142, so the
    // next badge starts at 149.
    return badge.right() + 7;
}

// Null for an invalid index, another kind of model or a row past the end; callers must check. The
// pointer refers into the model's list and must not be kept once the rows change.
const AutoGroupRepositoriesSheetModel::Row* rowAt(const QModelIndex& index) {
    const auto* model = qobject_cast<const AutoGroupRepositoriesSheetModel*>(index.model());
    return model && index.row() < model->rowCount() ? &model->row(index.row()) : nullptr;
}

}  // namespace

// The view is also the parent, so it destroys the delegate and the reference stays valid for the
// delegate's lifetime.
AutoGroupRepositoriesSheetRowDelegate::AutoGroupRepositoriesSheetRowDelegate(QListView& view)
    : QStyledItemDelegate(&view), m_view(view) {}

// The height depends on how the member names wrap, so it is measured for each row against the
// current viewport width.
QSize AutoGroupRepositoriesSheetRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* row = rowAt(index);
    const int width = m_view.viewport()->width();
    if (!row) return {width, 0};
    // Only columnWidth is read from this layout and it doesn't depend on the height, so the 100
    // has no effect.
    const RowLayout layout = layoutRow(QRect(0, 0, width, 100), *row);
    const qreal lineHeight = QFontMetricsF(namesFont()).lineSpacing();
    const int lines = int(memberLines(row->proposal, layout.columnWidth).size());
    // Mirrors the vertical steps in paint, and a change in one needs the same change in the other.
    // The fixed parts add up to 52; a detail height of 14 and two lines of 15 make it 96.
    const qreal height = 2 * rowGap + 2 * paddingY + titleHeight + 4 + QFontMetricsF(detailFont()).height() + 4 +
                         lines * lineHeight;
    return {width, int(std::ceil(height))};
}

void AutoGroupRepositoriesSheetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
    const auto* row = rowAt(index);
    if (!row) return;
    // The list draws on a transparent background; the cards take their colours from the sheet.
    const QPalette& palette = option.widget ? option.widget->window()->palette() : option.palette;
    const QColor accent = StandardColors::accent(palette);
    const QColor secondary = ForegroundStyle::secondary(palette);
    // Symbols are rendered at the device's pixel ratio to stay sharp on high-density screens.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const RowLayout layout = layoutRow(option.rect, *row);
    const AutoGroupProposal& proposal = row->proposal;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QColor cardFill = row->isSelected ? KelvoTheme::withOpacity(accent, 0.09)
                                            : KelvoTheme::withOpacity(AISheetParts::controlBackground(palette), 0.65);
    ShapePainting::fillAndStrokeInside(
        *painter, layout.card, 8, cardFill,
        row->isSelected ? KelvoTheme::withOpacity(accent, 0.35) : SheetStyle::separator(palette, 0.45));
    // What the card's texts and badges stand on.
    const QColor ground = TextContrast::laidOver(cardFill, palette.color(QPalette::Active, QPalette::Window));

    painter->drawPixmap(layout.checkbox.topLeft(),
                        symbolPixmap(row->isSelected ? u"checkmark.square.fill" : u"square", {14, 14},
                                     row->isSelected ? accent : KelvoTheme::withOpacity(secondary, 0.6), ratio));

    // The title line.
    const qreal centre = layout.name.center().y();
    const bool isPrefix = proposal.source.kind == AutoGroupSource::Kind::namePrefix;
    // Being a root container takes precedence for the colour, while the symbol still follows the
    // source kind.
    const QColor sourceColor = proposal.isRootContainer ? secondary : isPrefix ? KelvoTheme::aquamarine() : accent;
    painter->drawPixmap(QPointF(layout.columnLeft, centre - 6),
                        symbolPixmap(isPrefix ? u"textformat.abc" : u"folder.fill", {12, 12}, sourceColor, ratio));
    // Running left edge for the badges. It moves past the pencil when one is drawn, and each
    // paintBadge call then returns the next position.
    qreal x = layout.name.right() + 7;
    // During a rename the editor widget covers this area, so painting the name as well would show
    // it behind the field.
    if (!row->isEditing) {
        const QFontMetricsF metrics(nameFont());
        painter->setFont(nameFont());
        painter->setPen(ForegroundStyle::primary(palette));
        painter->drawText(layout.name, Qt::AlignVCenter,
                          RowText::elided(row->shownName, metrics, Qt::ElideRight, layout.name.width()));
        painter->drawPixmap(layout.pencil.topLeft() + QPointF(2, 2),
                            symbolPixmap(u"pencil", {10, 10}, ForegroundStyle::tertiary(palette), ratio));
        x = layout.pencil.right() + 7;
    }
    const qsizetype count = proposal.repositories.size();
    x = paintBadge(*painter, ground, x, centre, QStringLiteral("%1 %2").arg(count).arg(count == 1 ? u"repo" : u"repos"),
                   secondary, KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.06),
                   DesignFonts::system(10.5, QFont::Medium));
    const auto faint = [](const QColor& color, qreal opacity) { return KelvoTheme::withOpacity(color, opacity); };
    const QColor aquamarine = KelvoTheme::aquamarine();
    // Each row gets one of these two badges, chosen by its own source and not by the sheet's mode,
    // so both can appear in one list.
    x = isPrefix ? paintBadge(*painter, ground, x, centre, QStringLiteral("Prefix"), aquamarine, faint(aquamarine, 0.14), badgeFont())
                 : paintBadge(*painter, ground, x, centre, QStringLiteral("Subfolder"), accent, faint(accent, 0.12), badgeFont());
    if (row->showsExistingFolderBadge)
        x = paintBadge(*painter, ground, x, centre, QStringLiteral("Existing folder"), aquamarine, faint(aquamarine, 0.14),
                       badgeFont());
    if (proposal.isRootContainer) {
        const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
        // The last badge on the line, so the returned position is not needed.
        paintBadge(*painter, ground, x, centre, QStringLiteral("Root directory"), orange, faint(orange, 0.14), badgeFont());
    }

    // The detail line and the member names.
    const QFontMetricsF detailMetrics(detailFont());
    const QRectF detail(layout.columnLeft, layout.name.bottom() + 4, layout.columnWidth, detailMetrics.height());
    painter->setFont(detailFont());
    painter->setPen(TextContrast::readable(ForegroundStyle::tertiary(palette), ground));
    // Cutting in the middle keeps the start and the end of the detail readable.
    painter->drawText(detail, Qt::AlignVCenter, RowText::elided(proposal.detail, detailMetrics, Qt::ElideMiddle,
                                                                detail.width()));
    const qreal lineHeight = QFontMetricsF(namesFont()).lineSpacing();
    painter->setFont(namesFont());
    painter->setPen(TextContrast::readable(secondary, ground));
    // The gap of 4 and the step of one line spacing are the same amounts that sizeHint reserves.
    qreal top = detail.bottom() + 4;
    for (const QString& line : memberLines(proposal, layout.columnWidth)) {
        painter->drawText(QRectF(layout.columnLeft, top, layout.columnWidth, lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
        top += lineHeight;
    }
    painter->restore();
}

// Acts on the release of the left button and leaves other events to the view. The checkbox and
// pencil lie inside the card, so they are tested before it; otherwise a click on the pencil would
// toggle the row.
bool AutoGroupRepositoriesSheetRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                                        const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* row = rowAt(index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!row || mouse->button() != Qt::LeftButton) return false;
    const RowLayout layout = layoutRow(option.rect, *row);
    const QPointF point = mouse->position();
    // The margin of 4 turns the 14 by 14 box into a target of 22 by 22. The checkbox is the one
    // part that still reacts during a rename.
    if (layout.checkbox.adjusted(-4, -4, 4, 4).contains(point))
        emit checkboxClicked(index.row());
    else if (!row->isEditing && layout.pencil.adjusted(-3, -3, 3, 3).contains(point))
        emit renameClicked(index.row());
    else if (!row->isEditing && layout.card.contains(point))
        emit rowClicked(index.row());
    // Nothing may read `row` after an emit, because the connected slot can replace the model's
    // rows.
    return true;
}

// Builds the name field with a Done button beside it. The text is stored by the receiver of
// nameEdited at each keystroke, not through setModelData.
QWidget* AutoGroupRepositoriesSheetRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                             const QModelIndex& index) const {
    auto* editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("proposalNameEditor"));
    auto* row = new QHBoxLayout(editor);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* field = new QLineEdit(editor);
    field->setObjectName(QStringLiteral("proposalNameField"));
    field->setPlaceholderText(tr("Folder name"));
    field->setFont(DesignFonts::system(12.5, QFont::DemiBold));
    field->setFixedWidth(int(editorWidth));
    row->addWidget(field);
    auto* done = new QPushButton(tr("Done"), editor);
    done->setObjectName(QStringLiteral("proposalNameDone"));
    // Push buttons in a dialog are auto-default, so without this Done could take over as the
    // button that Enter presses.
    done->setAutoDefault(false);
    done->setFont(DesignFonts::system(11));
    row->addWidget(done);
    row->addStretch();
    // The lambda keeps the plain number. It stays right while the editor is open, because a change
    // in the order of the rows resets the model and closes the editor.
    const int rowIndex = index.row();
    // createEditor is const in the base class, but emitting the signals needs a non-const object.
    auto* self = const_cast<AutoGroupRepositoriesSheetRowDelegate*>(this);
    // textEdited fires for user input only, so the setText in setEditorData doesn't come back as
    // an edit.
    connect(field, &QLineEdit::textEdited, self, [self, rowIndex](const QString& text) { emit self->nameEdited(rowIndex, text); });
    field->installEventFilter(self);
    connect(done, &QPushButton::clicked, self, &AutoGroupRepositoriesSheetRowDelegate::editingFinished);
    return editor;
}

bool AutoGroupRepositoriesSheetRowDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The field is watched here alone; the editor around it keeps the delegate's own handling.
    if (watched->objectName() != u"proposalNameField") return QStyledItemDelegate::eventFilter(watched, event);
    // False passes the event on to the field, so ordinary typing is unaffected.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main key and Key_Enter the one on the keypad.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    emit editingFinished();
    // Consumes the key press so that it doesn't travel on to the dialog, where Enter could press
    // the default button.
    return true;
}

void AutoGroupRepositoriesSheetRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* field = editor->findChild<QLineEdit*>(QStringLiteral("proposalNameField"));
    const QString name = index.data(AutoGroupRepositoriesSheetModel::shownNameRole).toString();
    // The view calls this again after each dataChanged, which includes every keystroke. Setting
    // identical text would move the cursor to the end while the user types in the middle of the
    // name.
    if (field && field->text() != name) field->setText(name);
}

void AutoGroupRepositoriesSheetRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                                 const QModelIndex& index) const {
    const auto* row = rowAt(index);
    if (!row) return;
    const RowLayout layout = layoutRow(option.rect, *row);
    // The option's rectangle spans the whole row, so the editor is placed over the name instead.
    // It is 250 wide, as layoutRow reserves, and 24 high, reaching 2 above and below the title
    // line of 20.
    editor->setGeometry(QRectF(layout.name.left(), layout.name.top() - 2, editorWidth + 60, titleHeight + 4).toRect());
}

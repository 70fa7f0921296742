/*
 * Shows the differences between two JSON or YAML texts, key by key, as a painted list under a
 * header with counts, a filter field and a check box. Data passes through two background jobs:
 * setTexts starts the comparison, whose result is kept in m_comparison, and refilter starts the
 * filtering of its entries, whose result showEntries puts into the model. A change of the filter
 * or the check box enters at refilter, so the texts are not read again. When a version could not
 * be read, refilter stops short of the second job and shows a message page in place of the list.
 */
#include "UI/DiffViewer/StructuredKeyValueDiffView.h"

#include "Core/Models/KelvoTheme.h"
#include "Core/Platform/StandardColors.h"
#include "Core/Syntax/SyntaxPalette.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/FieldSymbols.h"
#include "UI/DesignSystem/FittedText.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/DesignSystem/RowPainting.h"
#include "UI/DesignSystem/TextContrast.h"
#include "UI/DesignSystem/SymbolPixmap.h"
#include "UI/DiffViewer/RichPreviewHeaderBar.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using StructuredKeyValueDiff::Entry;

class StructuredEntryModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const Entry& entry = m_entries[index.row()];
        // The delegate paints from entries() and does not use this text. A missing side leaves its
        // place empty: a.b modified from 1 to 2 reads "a.b 1 2", while a.b added with 2 has two
        // spaces before the 2.
        return entry.keyPath + u' ' + entry.oldValue.value_or(QString()) + u' ' + entry.newValue.value_or(QString());
    }
    // The entries shown before are freed off the main thread.
    void setEntries(QList<Entry> entries) {
        // The swap lies inside the reset so that views drop their old rows before the list
        // changes. After it the parameter holds the previous list, which is given away only once
        // the reset is over.
        beginResetModel();
        std::swap(m_entries, entries);
        endResetModel();
        freeOffMainThread(std::move(entries));
    }
    const QList<Entry>& entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

namespace {

constexpr int rowHeight = 30;
// The key path's column follows the key's width within these bounds.
constexpr int keyColumnLeast = 220;
constexpr int keyColumnMost = 320;

// One entry: the kind's mark, the key path, and the value (old → new for a modification).
class EntryDelegate final : public QStyledItemDelegate {
public:
    EntryDelegate(const StructuredEntryModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    // The list is told that its items are uniform, so this must stay the same for each entry.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {400, rowHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The row indexes the list directly, which holds only as long as the entries change
        // nowhere but inside the model's reset.
        const Entry& entry = m_model.entries()[index.row()];
        const QPalette& palette = option.palette;
        const QColor green = StandardColors::color(StandardColors::Name::green, palette);
        const QColor red = StandardColors::color(StandardColors::Name::red, palette);
        const QColor orange = StandardColors::color(StandardColors::Name::orange, palette);
        const QRect row = option.rect;
        painter->save();
        const QColor tint = entry.kind == Entry::Kind::added     ? KelvoTheme::diffAddBackground(palette)
                            : entry.kind == Entry::Kind::removed  ? KelvoTheme::diffDeleteBackground(palette)
                            : entry.kind == Entry::Kind::modified ? KelvoTheme::withOpacity(orange, 0.07)
                                                                  : QColor(Qt::transparent);
        painter->fillRect(row, tint);
        // Every text of the row is made readable on its tint as painted over the list.
        const QColor ground = TextContrast::laidOver(tint, RowPainting::rowGround(option, false));
        painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1),
                          KelvoTheme::withOpacity(ForegroundStyle::primary(palette), 0.35 * 0.15));

        struct Mark { QString text; QColor color; };
        const Mark mark = entry.kind == Entry::Kind::added     ? Mark{"+", green}
                          : entry.kind == Entry::Kind::removed ? Mark{"\u2212", red}
                          : entry.kind == Entry::Kind::modified ? Mark{"~", orange}
                                                                : Mark{" ", ForegroundStyle::secondary(palette)};
        painter->setFont(DesignFonts::monospaced(11.5, QFont::Bold));
        painter->setPen(TextContrast::readable(mark.color, ground));
        painter->drawText(QRect(row.left() + 14, row.top(), 16, row.height()), Qt::AlignCenter, mark.text);

        const QFont keyFont = DesignFonts::monospaced(12, QFont::DemiBold);
        const int keyLeft = row.left() + 14 + 16 + 10;
        const QFontMetrics keyMetrics(keyFont);
        // The key is measured only as far as the widest column could show it, as the clamp cuts
        // off the rest anyway. A path 100 px wide gets a column of 220, one of 280 keeps 280, and
        // a longer one stops at 320. Each row works this out for itself, so values in different
        // rows can start at different places.
        const int keyWidth =
            std::clamp(keyMetrics.horizontalAdvance(FittedText::leadingPart(entry.keyPath, keyColumnMost).toString()),
                       keyColumnLeast, keyColumnMost);
        painter->setFont(keyFont);
        painter->setPen(TextContrast::readable(SyntaxPalette::property(palette), ground));
        // Elided in the middle so that both the root and the last key of a long path stay visible.
        painter->drawText(QRect(keyLeft, row.top(), keyWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          FittedText::elided(keyMetrics, entry.keyPath, Qt::ElideMiddle, keyWidth));

        const QFont valueFont = DesignFonts::monospaced(12);
        const QFontMetrics metrics(valueFont);
        painter->setFont(valueFont);
        // The lambdas below capture x by reference, and chip moves it on, so each piece of a
        // modified entry starts after the one before. With the narrowest key column it begins 40 +
        // 220 + 10 = 270 px from the row's left edge.
        int x = keyLeft + keyWidth + 10;
        const int right = row.right() - 14;
        const auto text = [&](const QString& value, const QColor& color, bool struck) {
            QFont font = valueFont;
            font.setStrikeOut(struck);
            painter->setFont(font);
            painter->setPen(TextContrast::readable(color, ground));
            const QString shown = FittedText::elided(metrics, value, Qt::ElideRight, right - x);
            painter->drawText(QRect(x, row.top(), right - x, row.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        };
        switch (entry.kind) {
        case Entry::Kind::added: text(entry.newValue.value_or(QString()), green, false); break;
        case Entry::Kind::removed: text(entry.oldValue.value_or(QString()), red, true); break;
        case Entry::Kind::unchanged: text(entry.newValue.value_or(QString()), ForegroundStyle::secondary(palette), false); break;
        case Entry::Kind::modified: {
            const auto chip = [&](const QString& value, const QColor& color) {
                // Half of the room still left, less 20 px for padding and gaps, and not below zero
                // in a narrow row. With 500 px left the old value may take 230 px of text; its
                // chip is then 240 wide, x moves on by 247 and the arrow takes 18, so the new
                // value has 235 left and may take 117 - 20 = 97. A shorter old value leaves more
                // for the new one.
                const int available = std::max(0, (right - x) / 2 - 20);
                const QString shown = FittedText::elided(metrics, value, Qt::ElideRight, available);
                const QRect chipRect(x, row.center().y() - metrics.height() / 2 - 1, metrics.horizontalAdvance(shown) + 10,
                                     metrics.height() + 2);
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(Qt::NoPen);
                const QColor chipFill = KelvoTheme::withOpacity(color, 0.12);
                painter->setBrush(chipFill);
                painter->drawRoundedRect(chipRect, 4, 4);
                painter->setPen(TextContrast::onFill(color, chipFill, ground));
                painter->drawText(chipRect, Qt::AlignCenter, shown);
                x = chipRect.right() + 8;
            };
            chip(entry.oldValue.value_or(QString()), red);
            const QPixmap arrow = symbolPixmap(QStringLiteral("arrow.right"), QSizeF(10, 10),
                                               ForegroundStyle::secondary(palette), painter->device()->devicePixelRatioF());
            painter->drawPixmap(QPointF(x, row.center().y() - 5), arrow);
            x += 18;
            chip(entry.newValue.value_or(QString()), green);
            break;
        }
        }
        // Undoes the font, pen, brush and antialiasing set above. The view paints its other rows
        // with the same painter, so no path may return before this.
        painter->restore();
    }

private:
    const StructuredEntryModel& m_model;
};

QLabel* countLabel(const QString& objectName, StandardColors::Name color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(DesignFonts::monospaced(11, QFont::DemiBold));
    keepTextReadable(*label, [color](const QPalette& palette) { return StandardColors::color(color, palette); });
    return label;
}

}  // namespace

// Members are initialised in the order the header declares them: m_pages must stay declared before
// m_empty and m_list, which take it as their parent.
StructuredKeyValueDiffView::StructuredKeyValueDiffView(bool isYAML, QWidget* parent)
    : QWidget(parent),
      m_isYAML(isYAML),
      m_added(countLabel("structuredAddedCount", StandardColors::Name::green, this)),
      m_modified(countLabel("structuredModifiedCount", StandardColors::Name::orange, this)),
      m_removed(countLabel("structuredRemovedCount", StandardColors::Name::red, this)),
      m_filter(new QLineEdit(this)),
      m_showUnchanged(new QCheckBox("Show Unchanged", this)),
      m_pages(new QStackedWidget(this)),
      m_empty(new ContentUnavailableView({}, {}, {}, m_pages)),
      m_list(new QListView(m_pages)),
      m_model(new StructuredEntryModel(this)) {
    setObjectName("StructuredKeyValueDiffView");
    auto* header = new RichPreviewHeaderBar("list.bullet.indent", isYAML ? "Semantic YAML Diff" : "Semantic JSON Diff", this);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(6);
    counts->addWidget(m_added);
    counts->addWidget(m_modified);
    counts->addWidget(m_removed);
    header->row()->addLayout(counts);
    header->row()->addStretch(1);
    m_filter->setObjectName("structuredFilter");
    m_filter->setPlaceholderText("Filter key path…");
    m_filter->setFont(DesignFonts::system(11.5));
    m_filter->setFixedWidth(172);
    FieldSymbols::showClearButton(*m_filter);
    FieldSymbols::addLeading(*m_filter, QStringLiteral("magnifyingglass"), QSizeF(11, 11));
    header->row()->addWidget(m_filter);
    m_showUnchanged->setObjectName("structuredShowUnchanged");
    m_showUnchanged->setFont(DesignFonts::system(11.5));
    header->row()->addWidget(m_showUnchanged);

    m_empty->setObjectName("structuredEmpty");
    m_list->setObjectName("structuredEntries");
    m_list->setModel(m_model);
    m_list->setItemDelegate(new EntryDelegate(*m_model, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pages->addWidget(m_list);
    m_pages->addWidget(m_empty);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_pages, 1);
    connect(m_filter, &QLineEdit::textChanged, this, &StructuredKeyValueDiffView::refilter);
    connect(m_showUnchanged, &QCheckBox::toggled, this, &StructuredKeyValueDiffView::refilter);
    // The stored texts are still unset here, and an unset optional equals no string, so even two
    // empty texts pass the check in setTexts and start a first comparison. It comes last because
    // the result ends up in the widgets built above.
    setTexts({}, {});
}

void StructuredKeyValueDiffView::setTexts(const QString& beforeText, const QString& afterText) {
    if (m_before == beforeText && m_after == afterText) return;
    m_before = beforeText;
    m_after = afterText;
    // The job works on copies of the texts and the flag, not on this widget's members. Until its
    // result arrives m_comparison keeps the previous one, and a filter change in the meantime
    // works on that.
    m_reading.start(
        this,
        [beforeText, afterText, isYAML = m_isYAML] { return StructuredKeyValueDiff::compare(beforeText, afterText, isYAML); },
        [this](StructuredKeyValueDiff::Comparison comparison) {
            // Moved out first, as the assignment below would otherwise destroy the old entries
            // right here, in the callback that updates the widgets.
            if (m_comparison) freeOffMainThread(std::move(*m_comparison));
            m_comparison = std::move(comparison);
            refilter();
        });
}

// The entries as filtered, not all those compared; the list behind the reference is replaced by
// the next setEntries.
const QList<StructuredKeyValueDiff::Entry>& StructuredKeyValueDiffView::entries() const { return m_model->entries(); }

void StructuredKeyValueDiffView::refilter() {
    using State = StructuredKeyValueDiff::Version::State;
    // A filter change before the first result has nothing to work on. The callback in setTexts
    // comes back here with the result, and the filter text and check box are read then.
    if (!m_comparison) return;
    const State before = m_comparison->before, after = m_comparison->after;
    if (before != State::parsed || after != State::parsed) {
        // Without this, a filter pass begun for an earlier comparison could still deliver its
        // entries and replace the message page.
        m_filtering.cancel();
        m_model->setEntries({});
        // Too large outranks not parsed, and the sentence names only the versions in the state
        // chosen. With the previous version not parsed and the current one too large, failed is
        // tooLarge, both is false, and the text begins "The current version is".
        const bool tooLarge = before == State::tooLarge || after == State::tooLarge;
        const State failed = tooLarge ? State::tooLarge : State::notParsed;
        const bool both = before == failed && after == failed;
        const QString which = both                ? QStringLiteral("Neither version is")
                              : before == failed  ? QStringLiteral("The previous version is")
                                                  : QStringLiteral("The current version is");
        if (tooLarge)
            m_empty->setContent("Too Large to Preview", "doc",
                                (both ? QStringLiteral("Both versions are") : which) +
                                    " larger than the preview reads. Switch the preview off to see the diff.");
        else
            m_empty->setContent("Not Parsed", "exclamationmark.triangle.fill",
                                which + (both ? " valid JSON." : " not valid JSON, so no keys are compared."));
        // Set by hand because this path returns without reaching showEntries, which would
        // otherwise leave the counts of the last list standing.
        m_added->setText("+0");
        m_modified->setText("~0");
        m_removed->setText("-0");
        m_pages->setCurrentWidget(m_empty);
        return;
    }
    // A keystroke in the filter passes over every entry: off the main thread, the latest query winning.
    m_filtering.start(
        this,
        [entries = m_comparison->entries, showUnchanged = m_showUnchanged->isChecked(), query = m_filter->text()] {
            // The captured list shares its data with m_comparison and keeps it alive, so a new
            // comparison may replace the old one while this pass runs.
            return StructuredKeyValueDiff::filtered(entries, showUnchanged, query);
        },
        [this](QList<Entry> entries) { showEntries(std::move(entries)); });
}

void StructuredKeyValueDiffView::showEntries(QList<Entry> entries) {
    // Counts the entries handed in, so the labels follow the filter, and unchanged entries show up
    // in none of them. It reads the list by reference: the counts and the empty check must all
    // come before the list is moved into the model.
    const auto count = [&](Entry::Kind kind) {
        return std::count_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.kind == kind; });
    };
    m_added->setText(QStringLiteral("+%1").arg(count(Entry::Kind::added)));
    m_modified->setText(QStringLiteral("~%1").arg(count(Entry::Kind::modified)));
    m_removed->setText(QStringLiteral("-%1").arg(count(Entry::Kind::removed)));
    const bool empty = entries.isEmpty();
    m_model->setEntries(std::move(entries));
    if (empty) {
        m_empty->setContent("No Semantic Differences", "checkmark.seal",
                            "All parsed keys and values match (reordering or formatting-only change).");
        m_pages->setCurrentWidget(m_empty);
    } else {
        m_pages->setCurrentWidget(m_list);
    }
}

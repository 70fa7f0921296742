/*
 * Builds the dialog that creates, edits or deletes a library folder, and keeps the chosen tint,
 * symbol and category in members until the user confirms. A click changes one of those members and
 * then calls `showChoices()`, which copies the choices into the widgets, and, where the list of
 * icons may change, `showIcons()`, which filters the catalogue into the grid. Typing in the search
 * field leads to `showIcons()` directly. Both refreshers use widgets from every section, so the
 * constructor builds everything before it first calls them. Saving and deleting each make one
 * store call and then accept the dialog.
 */
#include "UI/Sheets/FolderEditorSheet.h"

#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/Sheets/FolderEditorControls.h"
#include "UI/Sheets/FolderIconGridView.h"
#include "UI/Sheets/RoundedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The sheet width is handed to the column layout, and the icon area has a fixed height so that a
// short result list or the "no matches" text does not resize the sheet.
constexpr int sheetWidth = 450;
constexpr int swatchColumns = 7;
constexpr int iconAreaHeight = 185;

// A function of the palette rather than a fixed colour, because `SymbolView` takes it in that
// form.
QColor secondaryText(const QPalette& palette) { return palette.color(QPalette::PlaceholderText); }

}  // namespace

// With no folder to edit, `isEditing()` stays false for the life of the sheet.
FolderEditorSheet::FolderEditorSheet(WorkspaceStore& store, QWidget* parent)
    : FolderEditorSheet(store, std::nullopt, parent) {}

// The initialisers of the tint and symbol read `m_editingFolder`, not the parameter, which has
// been moved from by then. This depends on `m_editingFolder` being declared before them in the
// class. A new folder starts with the first tint, so the list of tints must not be empty.
FolderEditorSheet::FolderEditorSheet(WorkspaceStore& store, std::optional<LogicalFolder> editingFolder, QWidget* parent)
    : QDialog(parent),
      m_store(store),
      m_editingFolder(std::move(editingFolder)),
      m_selectedTint(m_editingFolder ? m_editingFolder->tint : allFolderTints().first()),
      m_selectedSymbol(m_editingFolder ? m_editingFolder->symbolName : QStringLiteral("folder.fill")) {
    setObjectName("folderEditorSheet");
    setWindowTitle(isEditing() ? QStringLiteral("Edit Folder") : QStringLiteral("New Folder"));
    QVBoxLayout* column = SheetStyle::installColumn(*this, sheetWidth);

    // The build methods return layouts without a parent; adding them to the column hands over
    // their ownership.
    column->addLayout(buildHeader());

    auto* fields = new QVBoxLayout;
    fields->setSpacing(8);
    m_nameField = new QLineEdit(isEditing() ? m_editingFolder->name : QString(), this);
    m_nameField->setObjectName("folderNameField");
    m_nameField->setPlaceholderText(QStringLiteral("Folder name (e.g. Mobile Apps, Silver Brook Owls)"));
    fields->addWidget(m_nameField);
    m_subtitleField = new QLineEdit(isEditing() ? m_editingFolder->subtitle : QString(), this);
    m_subtitleField->setObjectName("folderSubtitleField");
    m_subtitleField->setPlaceholderText(QStringLiteral("Short description (optional)"));
    fields->addWidget(m_subtitleField);
    column->addLayout(fields);

    column->addLayout(buildColorSection());
    column->addLayout(buildIconSection());

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    // Exists only while editing. For a new folder `m_deleteButton` stays null, and that null is
    // what the button row receives.
    if (isEditing()) {
        m_deleteButton = new QPushButton(QStringLiteral("Delete Folder"), this);
        m_deleteButton->setObjectName("deleteFolderButton");
        m_deleteButton->setFlat(true);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press this one.
        m_deleteButton->setAutoDefault(false);
        m_deleteButton->setFont(SheetStyle::font(font(), 12));
        m_deleteButton->setCursor(Qt::PointingHandCursor);
        keepButtonTitleColor(*m_deleteButton,
                             [](const QPalette& palette) { return StandardColors::color(StandardColors::Name::red, palette); });
        connect(m_deleteButton, &QPushButton::clicked, this, &FolderEditorSheet::deleteFolder);
    }
    m_saveButton = SheetStyle::addButtonRow(*column, *this,
                                            isEditing() ? QStringLiteral("Save Changes") : QStringLiteral("Create Folder"),
                                            m_deleteButton)
                       .confirm;
    m_saveButton->setObjectName("saveButton");
    connect(m_saveButton, &QPushButton::clicked, this, &FolderEditorSheet::save);

    // Spaces alone do not count as a name, so "   " leaves the button disabled. The lambda uses
    // `m_saveButton`, which therefore has to exist before the name field is connected.
    const auto validate = [this] { m_saveButton->setEnabled(!m_nameField->text().trimmed().isEmpty()); };
    connect(m_nameField, &QLineEdit::textChanged, this, validate);
    // `textChanged` has not fired for the text given at construction, so the button's first state
    // has to be set by hand: disabled for a new folder, whose name is empty.
    validate();
    // These first calls fill the labels that were built empty, mark the starting choices and put
    // the icons into the grid.
    showChoices();
    showIcons();
    m_nameField->setFocus();
}

// The preview and the summary start blank here and get their content from `showChoices()`.
QLayout* FolderEditorSheet::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_preview = new FolderPreviewTile(this);
    header->addWidget(m_preview, 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(isEditing() ? QStringLiteral("Edit Folder") : QStringLiteral("New Folder"), this);
    title->setObjectName("sheetTitle");
    title->setTextFormat(Qt::PlainText);
    title->setFont(SheetStyle::font(font(), 15, QFont::DemiBold));
    titles->addWidget(title);
    m_summary = SheetStyle::secondaryLabel(QString(), 12, this);
    m_summary->setObjectName("headerSummary");
    titles->addWidget(m_summary);
    header->addLayout(titles);
    header->addStretch();
    return header;
}

// Creates one swatch per tint and remembers them in `m_swatches`, so that `showChoices()` can mark
// the chosen one. The label at the right of the caption names that tint.
QLayout* FolderEditorSheet::buildColorSection() {
    auto* section = new QVBoxLayout;
    section->setSpacing(7);
    auto* caption = new QHBoxLayout;
    caption->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Color"), 12, this, QFont::Medium));
    caption->addStretch();
    m_tintLabel = SheetStyle::secondaryLabel(QString(), 11, this);
    m_tintLabel->setObjectName("selectedTintLabel");
    caption->addWidget(m_tintLabel);
    section->addLayout(caption);

    // The swatches carry a 3-point ring outside their 24 points, so the grid's gaps are 8 and 10 less that.
    auto* swatches = new QGridLayout;
    swatches->setHorizontalSpacing(8 - 6);
    swatches->setVerticalSpacing(10 - 6);
    // A button group is exclusive by default: checking one swatch unchecks the others, and
    // clicking the checked swatch again leaves it checked.
    auto* group = new QButtonGroup(this);
    for (qsizetype index = 0; index < allFolderTints().size(); ++index) {
        const FolderTint tint = allFolderTints()[index];
        auto* swatch = new TintSwatchButton(tint, this);
        group->addButton(swatch);
        // The tint is captured by value because the loop variable is gone by the time of the
        // click.
        connect(swatch, &QAbstractButton::clicked, this, [this, tint] { chooseTint(tint); });
        // Fills the rows from left to right: index 9 lands in row 1, column 2, both counted from
        // zero.
        swatches->addWidget(swatch, int(index / swatchColumns), int(index % swatchColumns), Qt::AlignCenter);
        m_swatches.append(swatch);
    }
    section->addLayout(swatches);
    return section;
}

// Stacks the search box, the category chips and the icon area. Its signals meet in a few methods:
// a changed search text calls `showIcons()`, a chip calls `chooseCategory()` and a grid cell calls
// `chooseSymbol()`.
QLayout* FolderEditorSheet::buildIconSection() {
    auto* section = new QVBoxLayout;
    section->setSpacing(8);

    auto* caption = new QHBoxLayout;
    caption->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Icon"), 12, this, QFont::Medium));
    caption->addStretch();
    auto* searchBox = new RoundedPanel(
        6, [](const QPalette& palette) { return palette.color(QPalette::Base); },
        [](const QPalette& palette) { return SheetStyle::separator(palette); }, this);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(7, 3, 7, 3);
    searchRow->setSpacing(5);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 11, secondaryText, searchBox));
    m_searchField = new QLineEdit(searchBox);
    m_searchField->setObjectName("iconSearchField");
    m_searchField->setFrame(false);
    m_searchField->setFixedWidth(210);
    m_searchField->setFont(SheetStyle::font(font(), 12));
    m_searchField->setPlaceholderText(QStringLiteral("Search icons (food, health, crypto\u2026)"));
    // The field has no frame and a transparent base, so the rounded panel behind it shows as its
    // background.
    QPalette fieldPalette = m_searchField->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_searchField->setPalette(fieldPalette);
    searchRow->addWidget(m_searchField);
    m_clearSearchButton = new SymbolButton(QStringLiteral("xmark.circle.fill"), 11, searchBox);
    m_clearSearchButton->setObjectName("iconSearchClearButton");
    m_clearSearchButton->setToolTip(QStringLiteral("Clear"));
    // Clearing the field emits `textChanged`, so the grid and chips refresh without a second
    // connection here.
    connect(m_clearSearchButton, &QAbstractButton::clicked, m_searchField, &QLineEdit::clear);
    searchRow->addWidget(m_clearSearchButton);
    caption->addWidget(searchBox);
    section->addLayout(caption);
    connect(m_searchField, &QLineEdit::textChanged, this, &FolderEditorSheet::showIcons);

    // All the chips in one row that the sheet makes room for: a row scrolled sideways without a scroll bar
    // cut the last ones off at the sheet's edge.
    m_chipRow = new QWidget(this);
    m_chipRow->setObjectName("categoryChips");
    auto* chipLayout = new QHBoxLayout(m_chipRow);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(5);
    // Exclusive like the swatches' group, so one category at a time is checked.
    auto* group = new QButtonGroup(this);
    for (const FolderIconCategory category : allFolderIconCategories()) {
        auto* chip = new CategoryChipButton(category, m_chipRow);
        group->addButton(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, category] { chooseCategory(category); });
        chipLayout->addWidget(chip);
        m_chips.append(chip);
    }
    // The stretch takes the spare width, which keeps the chips together at the left.
    chipLayout->addStretch(1);
    section->addWidget(m_chipRow);

    auto* iconPanel = new RoundedPanel(
        8, [](const QPalette& palette) { return SheetStyle::withOpacity(palette.color(QPalette::Base), 0.45); },
        [](const QPalette& palette) { return SheetStyle::separator(palette, 0.6); }, this);
    iconPanel->setFixedHeight(iconAreaHeight);
    auto* padding = new QVBoxLayout(iconPanel);
    padding->setContentsMargins(6, 6, 6, 6);
    // Two pages share this area, the grid and the message for an empty result; `showIcons()` picks
    // which one is in front.
    m_iconArea = new QStackedWidget(iconPanel);
    padding->addWidget(m_iconArea);
    m_grid = new FolderIconGridView(iconPanel);
    // The grid only reports the click. Its highlight moves when `chooseSymbol()` leads back to
    // `setSelectedSymbol()`.
    connect(m_grid, &FolderIconGridView::symbolClicked, this, &FolderEditorSheet::chooseSymbol);
    m_iconArea->addWidget(m_grid);
    m_noMatches = SheetStyle::secondaryLabel(QString(), 12, iconPanel);
    m_noMatches->setObjectName("noMatchingIconsLabel");
    m_noMatches->setAlignment(Qt::AlignCenter);
    m_noMatches->setWordWrap(true);
    m_iconArea->addWidget(m_noMatches);
    section->addWidget(iconPanel);
    return section;
}

// Builds a fresh list from the search field and the chosen category on each call. The query is
// trimmed first, so a search of spaces alone counts as none and the category applies.
QList<FolderIconEntry> FolderEditorSheet::filteredIcons() const {
    const QString query = m_searchField->text().trimmed();
    QList<FolderIconEntry> shown;
    for (const FolderIconEntry& entry : FolderIconCatalog::allEntries()) {
        // A typed search looks through the whole catalogue; the chosen category waits until it is cleared.
        const bool kept = !query.isEmpty() ? entry.matches(query)
                                           : m_selectedCategory == FolderIconCategory::all || entry.category == m_selectedCategory;
        if (kept) shown.append(entry);
    }
    return shown;
}

// Takes the first entry with the chosen symbol, should the catalogue hold it more than once. The
// fallback matters for an edited folder whose stored symbol is not in the catalogue.
QString FolderEditorSheet::selectedIconLabel() const {
    for (const FolderIconEntry& entry : FolderIconCatalog::allEntries()) {
        if (entry.symbol == m_selectedSymbol) return entry.label;
    }
    return m_selectedSymbol;
}

// The tint has no part in the filter, so the icon list need not be rebuilt.
void FolderEditorSheet::chooseTint(FolderTint tint) {
    m_selectedTint = tint;
    showChoices();
}

void FolderEditorSheet::chooseSymbol(const QString& symbolName) {
    m_selectedSymbol = symbolName;
    showChoices();
}

// The category shows in the chips and also decides the filter, so both refreshers have to run.
void FolderEditorSheet::chooseCategory(FolderIconCategory category) {
    m_selectedCategory = category;
    showChoices();
    showIcons();
}

// Copies the chosen values into every widget that shows them, and never the other way round.
// Setting a button's checked state does not emit `clicked`, so this cannot call the choose methods
// again.
void FolderEditorSheet::showChoices() {
    m_preview->setSymbol(m_selectedSymbol, m_selectedTint);
    m_summary->setText(label(m_selectedTint) + QStringLiteral(" \u00B7 ") + selectedIconLabel());
    m_tintLabel->setText(label(m_selectedTint));
    // An exclusive group ignores the unchecking of its checked button; checking the chosen swatch
    // is what releases the old one. The order of the swatches therefore does not matter.
    for (TintSwatchButton* swatch : m_swatches) swatch->setChecked(swatch->tint() == m_selectedTint);
    for (CategoryChipButton* chip : m_chips) {
        chip->setChecked(chip->category() == m_selectedCategory);
        // Every chip gets the tint, not just the checked one, so a chip checked later already has
        // the right colour.
        chip->setTint(m_selectedTint);
    }
    m_grid->setTint(m_selectedTint);
    m_grid->setSelectedSymbol(m_selectedSymbol);
}

// Uses the raw text for the clear button but the trimmed text for the chips. After typing two
// spaces, the clear button appears so they can be removed, while the chips stay because the
// category still decides the icons.
void FolderEditorSheet::showIcons() {
    const QString typed = m_searchField->text();
    m_clearSearchButton->setVisible(!typed.isEmpty());
    m_chipRow->setVisible(typed.trimmed().isEmpty());
    const QList<FolderIconEntry> icons = filteredIcons();
    // The grid ignores a list equal to the one it has, so calling this on each keystroke is cheap
    // when the matches stay the same.
    m_grid->setEntries(icons);
    if (icons.isEmpty()) {
        m_noMatches->setText(QStringLiteral("No matching icons for \u201C") + typed + QStringLiteral("\u201D"));
        m_iconArea->setCurrentWidget(m_noMatches);
    } else {
        m_iconArea->setCurrentWidget(m_grid);
    }
}

// An edit is addressed by the id of the folder copy the sheet was opened with, and passes all the
// fields, changed or not. The members and line edits are read only now, so closing the sheet
// another way leaves the store untouched.
void FolderEditorSheet::save() {
    // Passed as typed: the store trims, and refuses a blank name itself.
    if (isEditing()) {
        m_store.updateLogicalFolder(m_editingFolder->id, m_nameField->text(), m_subtitleField->text(), m_selectedSymbol,
                                    m_selectedTint);
    } else {
        m_store.createLogicalFolder(m_nameField->text(), m_subtitleField->text(), m_selectedSymbol, m_selectedTint);
    }
    accept();
}

// Must only run while editing, since it reads `m_editingFolder` without a check. Its one caller is
// the delete button, which is not created for a new folder.
void FolderEditorSheet::deleteFolder() {
    m_store.deleteLogicalFolder(m_editingFolder->id);
    accept();
}

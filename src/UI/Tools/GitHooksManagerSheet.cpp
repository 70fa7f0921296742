/*
 * Lists the store's git hooks beside an editor for the selected one, and sends toggles, saves and
 * deletions to the WorkspaceStore. The selection is held as a path, m_selectedHookPath, and looked
 * up again in the model when needed, because each gitHooksChanged replaces the records. showHooks
 * takes in a new list and showSelection redraws from it without touching the editor, while select
 * can also load the hook's text. A hook made from a template is remembered in m_templateBeingSaved
 * until a list shows it with that script, and is then selected.
 */
#include "UI/Tools/GitHooksManagerSheet.h"

#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Support/EditableTextEditor.h"
#include "UI/Tools/HookRowDelegate.h"
#include "UI/Tools/HookTemplates.h"
#include "UI/Sheets/ToolSheetFrame.h"
#include "UI/Tools/ToolConfirmationDialog.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString notReadHookNote = QStringLiteral(
    "This hook is not UTF-8 text, is larger than 1 MiB or cannot be read as a file of its own, so it is shown "
    "read-only here and nothing is saved from it.");

}  // namespace

GitHooksManagerSheet::GitHooksManagerSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("gitHooksManagerSheet");
    setWindowTitle(QStringLiteral("Git Hooks Manager"));
    auto* column = SheetStyle::installEdgeToEdgeColumn(*this, QSize(820, 520));
    column->addWidget(buildHeader());
    column->addWidget(horizontalDivider(this));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    m_list = new QListView(split);
    m_list->setObjectName("hooksList");
    m_list->setModel(&m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMouseTracking(true);
    m_list->setMinimumWidth(220);
    m_list->setMaximumWidth(310);
    auto* delegate = new HookRowDelegate(m_model, m_list);
    m_list->setItemDelegate(delegate);
    // The switch changes nothing here; the row shows its new state once the store reports its
    // hooks again.
    connect(delegate, &HookRowDelegate::toggleRequested, this,
            [this](const GitHookItem& hook, bool enabled) { m_store.toggleGitHook(hook, enabled); });
    // Reached by the user's own moves in the list only, as showSelection blocks this signal when
    // it sets the current row. An invalid index means that no row is current, and the selected
    // path is then left alone.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        m_templateBeingSaved.reset();  // the user's own choice wins over a template still being saved
        select(m_model.record(index.row()).path, true);
    });
    split->addWidget(m_list);
    split->addWidget(buildDetail());
    split->setSizes({250, 570});
    column->addWidget(split, 1);
    column->addWidget(horizontalDivider(this));
    column->addWidget(ToolSheetFrame::footer(*this, QStringLiteral("Done")));

    connect(&m_store, &WorkspaceStore::gitHooksChanged, this, &GitHooksManagerSheet::showHooks);
    // Fills the model, which the choice of the first hook below reads.
    showHooks();
    // The first enabled hook, else the first, is selected once, from the list as it is now.
    const QList<GitHookItem>& hooks = m_model.records();
    // With a disabled pre-commit listed before an enabled pre-push, pre-push is chosen. An empty
    // list selects nothing and leaves the "Select a Hook" page up.
    const auto enabled = std::find_if(hooks.cbegin(), hooks.cend(), [](const GitHookItem& h) { return h.isEnabled; });
    if (enabled != hooks.cend())
        select(enabled->path, true);
    else if (!hooks.isEmpty())
        select(hooks.first().path, true);
}

QWidget* GitHooksManagerSheet::buildHeader() {
    const ToolSheetFrame::Header frame = ToolSheetFrame::header(
        QStringLiteral("bolt.circle.fill"), QStringLiteral("Git Hooks Manager"),
        QStringLiteral("Inspect, toggle (+x), edit, or create .git/hooks and .husky scripts."), this,
        [](const QPalette& palette) { return StandardColors::color(StandardColors::Name::orange, palette); });
    QWidget* header = frame.strip;
    QHBoxLayout* controls = frame.row;
    auto* templates = new QPushButton(QStringLiteral("New Hook Template"), header);
    templates->setObjectName("newHookTemplateButton");
    templates->setAutoDefault(false);
    auto* menu = new QMenu(templates);
    for (const HookTemplate& entry : hookTemplates()) {
        QAction* action = menu->addAction(entry.menuTitle);
        // The entry is captured by value, since the action can be triggered long after this loop
        // has ended.
        connect(action, &QAction::triggered, this, [this, entry] { createTemplate(entry.hookName, entry.script); });
    }
    templates->setMenu(menu);
    controls->addWidget(templates);
    return header;
}

QWidget* GitHooksManagerSheet::buildDetail() {
    m_detail = new QStackedWidget(this);
    m_emptyDetail = new ContentUnavailableView(QStringLiteral("Select a Hook"), QStringLiteral("bolt.circle"),
                                               QStringLiteral("Pick a hook on the left to inspect or edit its shell script."),
                                               m_detail);
    m_emptyDetail->setObjectName("noHookSelected");
    m_editorPage = new QWidget(m_detail);
    auto* column = new QVBoxLayout(m_editorPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(m_editorPage);
    bar->setBackgroundRole(QPalette::Window);
    bar->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    m_hookName = new ElidedLabel(Qt::ElideRight, bar);
    m_hookName->setObjectName("selectedHookName");
    m_hookName->setFont(DesignFonts::monospaced(12.5, QFont::DemiBold));
    row->addWidget(m_hookName, 1);
    m_deleteButton = new QPushButton(QStringLiteral("Delete"), bar);
    m_deleteButton->setObjectName("deleteHookButton");
    m_deleteButton->setAutoDefault(false);
    keepButtonTitleColor(*m_deleteButton,
                         [](const QPalette& palette) { return StandardColors::color(StandardColors::Name::red, palette); });
    connect(m_deleteButton, &QPushButton::clicked, this, &GitHooksManagerSheet::deleteSelected);
    row->addWidget(m_deleteButton);
    m_saveButton = new DesignButton(QStringLiteral("Save Script"), DesignButton::Kind::prominent, bar);
    m_saveButton->setObjectName("saveHookButton");
    m_saveButton->setAutoDefault(false);
    connect(m_saveButton, &QPushButton::clicked, this, &GitHooksManagerSheet::saveScript);
    row->addWidget(m_saveButton);
    column->addWidget(bar);
    column->addWidget(horizontalDivider(m_editorPage));
    // Both the text of this note and whether it is seen are decided in select, each time a hook is
    // loaded.
    m_notKeepableNote = EditableTextEditor::notKeepableNote(m_editorPage);
    column->addWidget(m_notKeepableNote);
    m_editor = new EditableTextEditor(m_editorPage);
    m_editor->setObjectName("hookEditor");
    m_editor->setFont(DesignFonts::monospaced(12));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(m_editor, 1);
    m_detail->addWidget(m_emptyDetail);
    m_detail->addWidget(m_editorPage);
    return m_detail;
}

// Returns a copy, so a caller can go on using the hook after the store has replaced the list. It
// is empty both when nothing is selected and when the selected path is no longer listed.
std::optional<GitHookItem> GitHooksManagerSheet::selectedHook() const {
    if (!m_selectedHookPath) return std::nullopt;
    for (const GitHookItem& hook : m_model.records())
        if (hook.path == *m_selectedHookPath) return hook;
    return std::nullopt;
}

// The model is filled first because the two calls after it search it. The editor is not reloaded
// here, so text the user is typing outlasts a change to the list, such as one caused by toggling
// another hook.
void GitHooksManagerSheet::showHooks() {
    m_model.setRecords(m_store.gitHooks());
    showSelection();
    selectSavedTemplate();
}

// With loadEditor false, or a path that is not listed, the editor keeps what it holds and only the
// selection changes.
void GitHooksManagerSheet::select(const std::optional<QString>& path, bool loadEditor) {
    m_selectedHookPath = path;
    if (const auto hook = selectedHook(); hook && loadEditor) {
        // A hook whose text was not read as it is (listed with the null text) shows no text, read-only, and
        // says why: saving what the editor holds would replace the file.
        const bool isRead = !hook->content.isNull();
        // Null and empty differ here: a hook file with nothing in it has an empty text that is not
        // null, and it is loaded as a script like the others.
        if (isRead)
            m_editor->load(hook->content);
        else
            m_editor->loadNothing(notReadHookNote);
        m_notKeepableNote->setText(isRead ? EditableText::notKeepableNote() : notReadHookNote);
        // The note and the Save button follow the same test, so the button is enabled just when
        // the note is hidden.
        m_notKeepableNote->setVisible(!m_editor->isKeepable());
        m_saveButton->setEnabled(m_editor->isKeepable());
    }
    showSelection();
}

void GitHooksManagerSheet::showSelection() {
    const auto hook = selectedHook();
    m_detail->setCurrentWidget(hook ? m_editorPage : m_emptyDetail);
    if (hook) {
        m_hookName->setFullText(hook->name);
        // A sample hook offers no deletion.
        m_deleteButton->setVisible(!hook->isSample);
    }
    // The list shows the selection by path; a reload keeps it while that hook is listed.
    const QList<GitHookItem>& hooks = m_model.records();
    // The selected path is optional; when it is unset it equals no hook's path, so no row is found
    // and the invalid index below clears the list's selection.
    const auto row = std::find_if(hooks.cbegin(), hooks.cend(),
                                  [&](const GitHookItem& h) { return h.path == m_selectedHookPath; });
    const QModelIndex index = row == hooks.cend() ? QModelIndex() : m_model.index(int(row - hooks.cbegin()));
    // Without the blocker, setting the row would run the currentChanged handler, which drops a
    // waiting template and loads the hook into the editor, over unsaved text. The view misses the
    // selection model's signals too, so it is told to repaint at the end.
    const QSignalBlocker quiet(m_list->selectionModel());
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->viewport()->update();
}

void GitHooksManagerSheet::saveScript() {
    const auto hook = selectedHook();
    // Tests again what the Save button's state already shows, because the selected hook may have
    // left the list since the editor was loaded.
    if (!hook || !m_editor->isKeepable()) return;
    // Saving keeps the hook as enabled or disabled as it is.
    m_store.saveGitHook(hook->path, m_editor->textToSave(), hook->isEnabled);
}

void GitHooksManagerSheet::deleteSelected() {
    const auto hook = selectedHook();
    if (!hook) return;
    // The hook is a copy, so it stays valid if the store changes its list during this call.
    // Clearing the selection afterwards brings up the empty page.
    m_store.deleteGitHook(*hook);
    select(std::nullopt, false);
}

void GitHooksManagerSheet::createTemplate(const QString& hookName, const QString& script) {
    const auto create = [this, hookName, script] {
        // The new hook is selected once its save has ended, when the list shows it holding the template,
        // however long that takes; a hook that holds it already is selected at once.
        m_templateBeingSaved = HookTemplate{.menuTitle = {}, .hookName = hookName, .script = script};
        // Comes before the save to catch a hook that already holds this script. In the other case
        // nothing matches yet, and the search is repeated by showHooks with each new list.
        selectSavedTemplate();
        m_store.saveGitHook(hookName, script, true);
    };
    const QList<GitHookItem>& hooks = m_store.gitHooks();
    // A husky hook of the same name is not counted, so with only a husky pre-commit listed the
    // template is created without asking.
    const bool exists = std::any_of(hooks.cbegin(), hooks.cend(),
                                    [&](const GitHookItem& hook) { return hook.name == hookName && !hook.isHusky; });
    if (!exists) return create();
    // The work is handed over as a function: until it runs, no template is remembered and no
    // script is written.
    confirmToolAction(this, QStringLiteral("Replace the %1 hook?").arg(hookName),
                      QStringLiteral("The hook's current script is replaced by the template."),
                      QStringLiteral("Replace Hook"), create);
}

void GitHooksManagerSheet::selectSavedTemplate() {
    if (!m_templateBeingSaved) return;
    for (const GitHookItem& hook : m_model.records()) {
        // The script has to match as well as the name. When a list arrives that still shows the
        // old script of a replaced hook, the template stays remembered and a later list can
        // complete it.
        if (hook.isHusky || hook.name != m_templateBeingSaved->hookName || hook.content != m_templateBeingSaved->script)
            continue;
        // Forgotten before selecting, so that later reloads do not pull the selection back to this
        // hook. The return is needed too, as the loop's test reads the value just cleared.
        m_templateBeingSaved.reset();
        select(hook.path, true);
        return;
    }
}

/*
 * Runs the dialog that lists, edits, adds and removes the active repository's remotes. Changes go
 * to the store, and the list is refilled only when the store signals new remotes. The name of the
 * remote being edited and the text typed so far live in the sheet, not in the editor widget,
 * because each refill discards that widget and a new one is built from them. The delegate looks at
 * the same name to leave that row unpainted and make it taller, so a change of the name must be
 * followed by a new layout of the list.
 */
#include "UI/RefSheets/RemotesManagerSheet.h"

#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/LineLimitedLabel.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/RefSheets/RemoteRowDelegate.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/RefSheets/RemoteURLEditor.h"
#include "UI/RefSheets/TintedPanel.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"
#include "UI/Support/ClipboardCopy.h"
#include "UI/Support/WhenFinished.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int sheetWidth = 610;

// The first problem of a new remote's name and URL that git would read as options, if any.
std::optional<QString> newRemoteProblem(const QString& name, const QString& url) {
    // Both texts are checked trimmed, so blanks around them do not affect the result. The name
    // comes first: the URL is looked at only when the name has no problem, which leaves one
    // message to show at a time.
    if (auto problem = optionLikeNameProblem(name.trimmed(), QStringLiteral("remote name"))) return problem;
    return optionLikeNameProblem(url.trimmed(), QStringLiteral("remote URL"));
}

} // namespace

RemotesManagerSheet::RemotesManagerSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName("remotesManagerSheet");
    setWindowTitle(QStringLiteral("Manage Remotes"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The dialog always takes the size its contents ask for and cannot be resized by hand. The
    // strut on the next line sets the least width, as a vertical layout would otherwise be only as
    // wide as its widgets need.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addStrut(sheetWidth);
    column->addWidget(buildHeader());
    column->addWidget(horizontalDivider(this));

    m_remoteArea = new QStackedLayout;
    m_emptyState = new QWidget(this);
    m_emptyState->setObjectName("noRemotes");
    m_emptyState->setFixedHeight(190);
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(24, 24, 24, 24);
    empty->setSpacing(8);
    empty->addStretch();
    empty->addWidget(new SymbolView(QStringLiteral("cloud.slash"), 24, &ForegroundStyle::tertiary, m_emptyState), 0,
                     Qt::AlignHCenter);
    auto* emptyTitle = plainTextLabel(QStringLiteral("No Remotes Configured"), DesignFonts::system(13, QFont::DemiBold),
                                      "noRemotesTitle", m_emptyState);
    empty->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    auto* emptyText = SheetStyle::secondaryLabel(
        QStringLiteral("Add an \u201Corigin\u201D remote below (SSH or HTTPS URL) to push and pull with GitHub or GitLab."),
        11, m_emptyState);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    empty->addWidget(emptyText);
    empty->addStretch();
    m_remoteArea->addWidget(m_emptyState);

    m_list = paintedRowList("remotesList", m_model, this);
    m_list->setFixedHeight(210);
    // The edited name is an optional. While it is empty it equals no name, so each row is painted
    // in full; once set, the rows of that name are left to the editor.
    auto* delegate = new RemoteRowDelegate(
        m_model, [this](const QString& name) { return m_editingRemoteName == name; }, m_list);
    m_list->setItemDelegate(delegate);
    connect(delegate, &RemoteRowDelegate::buttonClicked, this,
            [this](const GitRemote& remote, RemoteRowDelegate::Button button) {
                switch (button) {
                case RemoteRowDelegate::Button::copy: copyURL(remote); return;
                case RemoteRowDelegate::Button::edit: startEditing(remote); return;
                // Only the store is told here. The row stays until the store publishes its new
                // list and showRemotes() takes it over.
                case RemoteRowDelegate::Button::remove: m_store.removeRemote(remote.name); return;
                }
            });
    m_remoteArea->addWidget(m_list);
    column->addLayout(m_remoteArea);
    column->addWidget(horizontalDivider(this));
    column->addWidget(buildAddSection());

    connect(&m_store, &WorkspaceStore::activeRemotesChanged, this, &RemotesManagerSheet::showRemotes);
    // Shows what the store already holds, so the sheet is not blank while the load started below
    // is running.
    showRemotes();
    // Proposes a name once the remotes are known: the first remote is usually "origin", a second one the
    // fork's "upstream". Text the user typed meanwhile stays.
    whenFinished(this, m_store.loadActiveRemotes(), [this] {
        // Checked when the load ends, not when it starts, since the user may type in between.
        // Setting the text also runs validateNewRemote() through textChanged.
        if (m_newName->text().isEmpty())
            m_newName->setText(m_store.activeRemotes().isEmpty() ? QStringLiteral("origin")
                                                                 : QStringLiteral("upstream"));
    });
}

QWidget* RemotesManagerSheet::buildHeader() {
    auto* header = new TintedPanel(
        0, [](const QPalette& palette) { return SheetStyle::withOpacity(palette.color(QPalette::Button), 0.6); }, this);
    header->setObjectName("remotesHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    row->addWidget(new SymbolView(QStringLiteral("cloud.fill"), 16,
                                  [](const QPalette& palette) { return StandardColors::accent(palette); }, header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(plainTextLabel(QStringLiteral("Remotes"), DesignFonts::system(15, QFont::DemiBold), "sheetTitle",
                                    header));
    // There may be no active repository; the subtitle then uses the plain word "repository" in
    // place of a name.
    const auto repository = m_store.activeRepository();
    auto* subtitle = SheetStyle::secondaryLabel(
        QStringLiteral("Add, edit fetch/push URLs, or remove Git remotes for %1.")
            .arg(repository ? repository->name : QStringLiteral("repository")),
        11, header);
    subtitle->setObjectName("remotesSubtitle");
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* done = new QPushButton(QStringLiteral("Done"), header);
    done->setObjectName("doneButton");
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(done);
    return header;
}

QWidget* RemotesManagerSheet::buildAddSection() {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    column->addWidget(SheetStyle::secondaryLabel(QStringLiteral("Add New Remote"), 11, section, QFont::DemiBold));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_newName = new QLineEdit(section);
    m_newName->setObjectName("newRemoteNameField");
    m_newName->setPlaceholderText(QStringLiteral("Name (e.g. origin)"));
    m_newName->setFont(DesignFonts::monospaced(12));
    m_newName->setFixedWidth(130);
    row->addWidget(m_newName);
    m_newURL = new QLineEdit(section);
    m_newURL->setObjectName("newRemoteURLField");
    m_newURL->setPlaceholderText(QStringLiteral("git@example.com:user/repo.git or https://\u2026"));
    m_newURL->setFont(DesignFonts::monospaced(12));
    row->addWidget(m_newURL, 1);
    m_addButton = new DesignButton(QStringLiteral("Add Remote"), DesignButton::Kind::prominent, section);
    m_addButton->setObjectName("addRemoteButton");
    // With auto-default off on this button, Return in the name or URL field does not add a remote;
    // that takes a press of the button itself.
    m_addButton->setAutoDefault(false);
    connect(m_addButton, &QPushButton::clicked, this, &RemotesManagerSheet::addRemote);
    row->addWidget(m_addButton);
    column->addLayout(row);
    m_newRemoteProblem = SheetStyle::problemLabel("newRemoteProblem", section);
    column->addWidget(m_newRemoteProblem);
    // Connected once both fields, the button and the problem label exist, as validateNewRemote()
    // uses all four. The direct call after it sets the first state: with both fields still blank,
    // the button starts disabled.
    connect(m_newName, &QLineEdit::textChanged, this, &RemotesManagerSheet::validateNewRemote);
    connect(m_newURL, &QLineEdit::textChanged, this, &RemotesManagerSheet::validateNewRemote);
    validateNewRemote();
    return section;
}

// Replacing the records resets the model, and on a reset the view drops the widgets set on its
// rows. So showEditor() has to run after each refill to put an open editor back, with the text
// typed so far.
void RemotesManagerSheet::showRemotes() {
    const QList<GitRemote>& remotes = m_store.activeRemotes();
    m_model.setRecords(remotes);
    m_remoteArea->setCurrentWidget(remotes.isEmpty() ? m_emptyState : static_cast<QWidget*>(m_list));
    showEditor();
}

// Puts a new editor over the row being edited, or none when no row has that name. If the remote
// has gone from the list, the name and typed text are kept, so the editor returns should a later
// list contain it again.
void RemotesManagerSheet::showEditor() {
    // The edited row is found by name, so a reload keeps it open while a remote of that name remains.
    const QList<GitRemote>& remotes = m_model.records();
    const auto edited = std::find_if(remotes.cbegin(), remotes.cend(),
                                     [&](const GitRemote& remote) { return remote.name == m_editingRemoteName; });
    // The edited row's height hint is 66 instead of the usual one, and the view asks for hints
    // again only on a new layout. It runs before the early return too, so the heights are right
    // without an editor.
    m_list->doItemsLayout();
    if (edited == remotes.cend()) return;
    const QModelIndex index = m_model.index(int(edited - remotes.cbegin()));
    // Starts from the sheet's copy of the text, not from the record's URL, so that a refill does
    // not undo what was typed. setIndexWidget() below hands the editor over to the view.
    auto* editor = new RemoteURLEditor(edited->name, m_editingRemoteURL, m_list);
    connect(editor, &RemoteURLEditor::urlEdited, this, [this](const QString& url) { m_editingRemoteURL = url; });
    connect(editor, &RemoteURLEditor::cancelled, this, &RemotesManagerSheet::stopEditing);
    connect(editor, &RemoteURLEditor::saved, this, &RemotesManagerSheet::saveURL);
    m_list->setIndexWidget(index, editor);
    // The taller row may reach past the visible part of the list, so it is brought into view
    // before its field takes the focus.
    m_list->scrollTo(index);
    editor->field()->setFocus();
}

// Any open editor is closed first, while the old name is still there to find its row by; the text
// typed in it is dropped. The remote passed in may refer into the model's records, which stays
// valid because stopEditing() does not replace them.
void RemotesManagerSheet::startEditing(const GitRemote& remote) {
    stopEditing();
    m_editingRemoteName = remote.name;
    m_editingRemoteURL = remote.fetchURL;
    showEditor();
}

// Does nothing when no remote is being edited, so it can be called at any time. The order matters:
// the row is found by the edited name, so the widget is removed before the name is cleared, and
// the layout comes last so that the row shrinks back to its normal height.
void RemotesManagerSheet::stopEditing() {
    if (!m_editingRemoteName) return;
    const QList<GitRemote>& remotes = m_model.records();
    for (int row = 0; row < remotes.size(); ++row) {
        if (remotes[row].name != m_editingRemoteName) continue;
        // The view forgets the row's widget but leaves it in place: it goes here.
        QWidget* editor = m_list->indexWidget(m_model.index(row));
        m_list->setIndexWidget(m_model.index(row), nullptr);
        if (editor) {
            editor->hide();
            // The call may come from a click on the editor's own "Cancel" or "Save URL" button.
            // Deleting the editor at once would destroy that button while its signal is still
            // being handled, so it is hidden now and deleted later by the event loop.
            editor->deleteLater();
        }
    }
    m_editingRemoteName.reset();
    m_editingRemoteURL.clear();
    m_list->doItemsLayout();
}

// The URL and name are copied first, because stopEditing() clears both. A blank URL closes the
// editor without a call to the store, and the row shows the old URL until the store publishes a
// new list.
void RemotesManagerSheet::saveURL() {
    const QString url = m_editingRemoteURL.trimmed();
    const std::optional<QString> name = m_editingRemoteName;
    stopEditing();
    if (name && !url.isEmpty()) m_store.updateRemoteURL(*name, url);
}

void RemotesManagerSheet::copyURL(const GitRemote& remote) {
    // Takes the fetch URL alone, even when the row also lists push URLs.
    copyToClipboard(m_store, remote.fetchURL, QStringLiteral("Copied URL for ") + remote.name);
}

// Runs on each change of either field. The button needs both texts to be more than blanks and no
// problem found: a name of two spaces counts as empty and keeps it disabled.
void RemotesManagerSheet::validateNewRemote() {
    const auto problem = newRemoteProblem(m_newName->text(), m_newURL->text());
    SheetStyle::setProblem(*m_newRemoteProblem, problem.value_or(QString()));
    m_addButton->setEnabled(!m_newName->text().trimmed().isEmpty() && !m_newURL->text().trimmed().isEmpty() &&
                            !problem);
}

void RemotesManagerSheet::addRemote() {
    // Repeats the button's condition, so that a call from elsewhere cannot get past the checks in
    // validateNewRemote().
    if (!m_addButton->isEnabled()) return;
    m_store.addRemote(m_newName->text(), m_newURL->text());
    // Clearing comes after the texts were handed over. Through textChanged it also disables the
    // button, so a second press cannot send the same remote again.
    m_newName->clear();
    m_newURL->clear();
}

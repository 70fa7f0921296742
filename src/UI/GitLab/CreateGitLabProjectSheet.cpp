/*
 * Builds one dialog with two faces, a sign-in pane and a project form, and lets the store decide
 * which of them shows. Store signals, typing in the name field, the mode switch and the folder
 * chooser all lead to showStoreState(), which recomputes visibility, texts and the Create button
 * from scratch. create() hands the form's values to the store and leaves the closing to
 * closeWhenCreated(). The flag m_isCreating spans that wait and, together with the store's own
 * running operation, blocks a second start.
 */
#include "UI/GitLab/CreateGitLabProjectSheet.h"

#include "UI/GitLab/CreationSheetClosing.h"

#include "Core/Platform/StandardColors.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/GitLab/GitLabAccountView.h"
#include "UI/Sheets/ElidedLabel.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Sheets/SymbolView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The values handed to the store, in the same order as the segments "Private", "Internal",
// "Public". create() picks by segment index, so index 1 gives "internal"; reordering one list
// means reordering the other.
const QStringList visibilities{"private", "internal", "public"};

// Shortens a path for display only; m_destination keeps the full path. With the home folder
// /home/me, "/home/me/Development" becomes "~/Development".
QString tildePath(const QString& path) {
    const QString home = QDir::homePath();
    if (path == home) return QStringLiteral("~");
    // The slash is part of the comparison so that a sibling such as "/home/me2" is not mistaken
    // for a folder inside "/home/me".
    if (path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

}  // namespace

// Creates both faces once and never rebuilds them, so typed text survives a switch between them.
// The widgets must all exist before showStoreState() runs, because it dereferences them without
// checking.
CreateGitLabProjectSheet::CreateGitLabProjectSheet(WorkspaceStore& store, QWidget* parent)
    : QDialog(parent), m_store(store), m_destination(defaultDestination()) {
    setObjectName("createGitLabProjectSheet");
    setWindowTitle("Create Project on GitLab");
    QVBoxLayout* column = SheetStyle::installColumn(*this, 480);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolView("flame.fill", 16, [](const QPalette& palette) {
        return StandardColors::color(StandardColors::Name::orange, palette);
    }, this));
    header->addWidget(plainTextLabel("Create Project on GitLab", DesignFonts::system(15, QFont::DemiBold), "sheetTitle", this));
    header->addStretch(1);
    column->addLayout(header);

    m_account = new GitLabAccountView(m_store, this);
    column->addWidget(m_account);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    m_closeButton = new QPushButton("Close", this);
    m_closeButton->setObjectName("closeButton");
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    closeRow->addWidget(m_closeButton);
    column->addLayout(closeRow);

    m_form = new QWidget(this);
    m_form->setObjectName("createProjectForm");
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);
    m_mode = new SegmentedControl({"Create & Clone Locally", "Publish"}, m_form);
    m_mode->setObjectName("createProjectModePicker");
    form->addWidget(m_mode, 0, Qt::AlignLeft);

    m_namespaceRow = new QWidget(m_form);
    auto* namespaceLayout = new QHBoxLayout(m_namespaceRow);
    namespaceLayout->setContentsMargins(0, 0, 0, 0);
    namespaceLayout->addWidget(new QLabel("Namespace", m_namespaceRow));
    m_namespacePicker = new QComboBox(m_namespaceRow);
    m_namespacePicker->setObjectName("namespacePicker");
    namespaceLayout->addWidget(m_namespacePicker, 1);
    form->addWidget(m_namespaceRow);

    m_nameField = new QLineEdit(m_form);
    m_nameField->setObjectName("projectNameField");
    m_nameField->setPlaceholderText("Project name (e.g. my-service)");
    form->addWidget(m_nameField);
    m_descriptionField = new QLineEdit(m_form);
    m_descriptionField->setObjectName("projectDescriptionField");
    m_descriptionField->setPlaceholderText("Description (optional)");
    form->addWidget(m_descriptionField);

    auto* visibilityRow = new QHBoxLayout;
    visibilityRow->setSpacing(14);
    visibilityRow->addWidget(new QLabel("Visibility", m_form));
    m_visibility = new SegmentedControl({"Private", "Internal", "Public"}, m_form);
    m_visibility->setObjectName("visibilityPicker");
    m_visibility->setTitledWidth(240);
    visibilityRow->addWidget(m_visibility);
    m_useSSH = new QCheckBox("Use SSH", m_form);
    m_useSSH->setObjectName("useSSHCheckBox");
    // SSH is the preset; create() reads the box only at the moment of creation.
    m_useSSH->setChecked(true);
    visibilityRow->addWidget(m_useSSH);
    visibilityRow->addStretch(1);
    form->addLayout(visibilityRow);

    // The folder row has a widget of its own, like the namespace row, so that showStoreState() can
    // hide label, path and button in one call.
    m_destinationRow = new QWidget(m_form);
    auto* destination = new QHBoxLayout(m_destinationRow);
    destination->setContentsMargins(0, 0, 0, 0);
    destination->addWidget(SheetStyle::secondaryLabel("Clone into:", 12, m_destinationRow));
    m_destinationLabel = new ElidedLabel(Qt::ElideMiddle, m_destinationRow);
    m_destinationLabel->setObjectName("destinationLabel");
    m_destinationLabel->setFont(DesignFonts::monospaced(12));
    destination->addWidget(m_destinationLabel, 1);
    auto* choose = new QPushButton("Choose\u2026", m_destinationRow);
    choose->setObjectName("chooseDestinationButton");
    connect(choose, &QPushButton::clicked, this, &CreateGitLabProjectSheet::chooseDestination);
    destination->addWidget(choose);
    form->addWidget(m_destinationRow);

    m_createButton = SheetStyle::addButtonRow(*form, *this, "Create && Clone").confirm;
    m_createButton->setObjectName("createProjectButton");
    connect(m_createButton, &QPushButton::clicked, this, &CreateGitLabProjectSheet::create);
    column->addWidget(m_form);

    connect(m_mode, &SegmentedControl::currentIndexChanged, this, [this](int mode) {
        const auto repository = m_store.activeRepository();
        // Switching to Publish offers the active repository's name, but only into an empty field,
        // so a name already typed is kept.
        if (mode == 1 && repository && m_nameField->text().isEmpty()) m_nameField->setText(repository->name);
        showStoreState();
    });
    connect(m_nameField, &QLineEdit::textChanged, this, &CreateGitLabProjectSheet::showStoreState);
    // A braced list needs one common element type, so a signal can join this loop only if its
    // signature matches the others. Having the sheet as receiver ends the connections when it is
    // destroyed.
    for (const auto signal : {&WorkspaceStore::gitlabUserChanged, &WorkspaceStore::gitlabGroupsChanged,
                              &WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::isRunningGitOperationChanged})
        connect(&m_store, signal, this, &CreateGitLabProjectSheet::showStoreState);
    // No signal has fired yet, so the first state has to be set by hand.
    showStoreState();
}

QString CreateGitLabProjectSheet::defaultDestination() { return QDir(QDir::homePath()).filePath("Development"); }

// Brings every changeable part of the sheet in line with the store and the fields. It can run at
// any time and any number of times, for it keeps the chosen group and the typed text.
void CreateGitLabProjectSheet::showStoreState() {
    const auto& user = m_store.gitlabUser();
    m_account->setVisible(!user);
    m_closeButton->setVisible(!user);
    m_form->setVisible(user.has_value());
    // Signed out, the form is hidden and the user is empty, so the code below, which reads the
    // username, must not run.
    if (!user) {
        adjustSize();
        return;
    }
    const auto repository = m_store.activeRepository();
    m_mode->setVisible(repository.has_value());
    if (repository) m_mode->setTitles({"Create & Clone Locally", QStringLiteral("Publish \u201C%1\u201D").arg(repository->name)});

    // The personal entry carries no data, so an invalid QVariant means "no group chosen". The
    // choice is remembered by group id rather than by row, since the rebuilt list may have another
    // order or length.
    const std::optional<qint64> chosenGroup = m_namespacePicker->currentData().isValid()
                                                  ? std::optional(m_namespacePicker->currentData().toLongLong())
                                                  : std::nullopt;
    {
        // Clearing and refilling would otherwise emit a run of index changes for choices the user
        // did not make.
        const QSignalBlocker quiet(m_namespacePicker);
        m_namespacePicker->clear();
        m_namespacePicker->addItem(user->username + QStringLiteral(" (Personal)"));
        for (const GitLabGroup& group : m_store.gitlabGroups()) {
            m_namespacePicker->addItem(group.fullPath, group.id);
            // An empty optional equals no id, so a personal choice stays on row 0. A group that
            // has left the list falls back to row 0 as well, because a combo box selects the first
            // item added to it when empty.
            if (chosenGroup == group.id) m_namespacePicker->setCurrentIndex(m_namespacePicker->count() - 1);
        }
    }
    // Without groups the personal namespace is the sole choice, so the row is hidden.
    m_namespaceRow->setVisible(!m_store.gitlabGroups().isEmpty());

    const bool publishes = m_mode->currentIndex() == 1;
    m_destinationRow->setVisible(!publishes);
    m_destinationLabel->setFullText(tildePath(m_destination));
    // "&&": a button reads a single "&" as a keyboard mnemonic.
    m_createButton->setText(publishes ? "Create && Publish" : "Create && Clone");
    // The same three conditions guard create(); a change to one belongs in both places. A name of
    // blanks counts as empty.
    m_createButton->setEnabled(!m_isCreating && !m_nameField->text().trimmed().isEmpty() &&
                               !m_store.isRunningGitOperation());
    // Rows may just have appeared or vanished, so the window is fitted to what is left.
    adjustSize();
}

void CreateGitLabProjectSheet::chooseDestination() {
    const QString chosen = QFileDialog::getExistingDirectory(this, {}, m_destination);
    // A cancelled dialog returns an empty string, and the former folder stays.
    if (chosen.isEmpty()) return;
    m_destination = chosen;
    showStoreState();
}

// Starts the creation and returns at once; the result arrives later through closeWhenCreated().
void CreateGitLabProjectSheet::create() {
    if (m_isCreating || m_nameField->text().trimmed().isEmpty() || m_store.isRunningGitOperation()) return;
    // Set before the store is called, and shown right away, so the button is already disabled
    // while the request runs.
    m_isCreating = true;
    showStoreState();
    // An empty optional stands for the personal namespace, which is the case when there are no
    // groups or when the row without data is selected.
    const std::optional<qint64> namespaceID =
        !m_store.gitlabGroups().isEmpty() && m_namespacePicker->currentData().isValid()
            ? std::optional(m_namespacePicker->currentData().toLongLong())
            : std::nullopt;
    // value() yields an empty string for an index outside the list instead of failing. Mode index
    // 1 is the Publish segment.
    closeWhenCreated(*this,
                     m_store.createGitLabProject(m_nameField->text(), m_descriptionField->text(),
                             visibilities.value(m_visibility->currentIndex()), namespaceID, m_useSSH->isChecked(),
                             m_destination, std::nullopt, /*publishActiveLocalRepo*/ m_mode->currentIndex() == 1),
                     [this] {
                         // Runs after a failure only. On success the sheet closes, so the flag
                         // need not be reset.
                         m_isCreating = false;
                         showStoreState();
                     });
}

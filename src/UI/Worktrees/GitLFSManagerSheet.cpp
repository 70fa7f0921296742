/*
 * Shows the Git LFS status of the active repository and passes the user's commands to the store.
 * The constructor builds the header, a two-page body and the footer once; showStatus then refills
 * them whenever the status or the active repository changes. The two record models are the link to
 * the lists: showStatus replaces their records, and the delegates read from them by row, so a new
 * status needs no new widgets. Tracking, untracking, pulling and pruning only call the store, and
 * the lists change when showStatus next runs.
 */
#include "UI/Worktrees/GitLFSManagerSheet.h"

#include "Core/GitEngine/TextLines.h"
#include "Core/Models/KelvoTheme.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/CapsuleBadge.h"
#include "UI/DesignSystem/ContentUnavailableView.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/RefSheets/PaintedRowList.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Worktrees/LFSFileRowDelegate.h"
#include "UI/Worktrees/LFSPatternRowDelegate.h"
#include "UI/Worktrees/ToolSheetTitle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The patterns list shows this many rows before it scrolls, so the files below keep their room.
constexpr int visiblePatternRows = 4;

// Also used with an empty text, for the heading whose count showStatus writes later.
QLabel* sectionHeading(const QString& text, const char* objectName, QWidget* parent) {
    QLabel* heading = plainTextLabel(text, DesignFonts::system(12, QFont::DemiBold), objectName, parent);
    SheetStyle::showAsSecondaryText(*heading);
    return heading;
}

// Stands in for a list without rows; showStatus shows either this text or the list.
QLabel* emptyText(const QString& text, const char* objectName, QWidget* parent) {
    QLabel* label = plainTextLabel(text, DesignFonts::system(12), objectName, parent);
    SheetStyle::showAsSecondaryText(*label);
    return label;
}

// The spacing set here is part of the height showStatus works out for the patterns list, so the
// two have to change together. The viewport is left unfilled so the sheet shows between the rows'
// cards.
QListView* rowList(const char* objectName, QAbstractItemModel& model, QWidget* parent) {
    QListView* list = paintedRowList(objectName, model, parent);
    list->setSpacing(2);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->viewport()->setAutoFillBackground(false);
    return list;
}

}  // namespace

// The order matters: m_body must exist before makeInstalledBody, which uses it as parent, and the
// header and both pages must exist before showStatus, which dereferences their widgets.
GitLFSManagerSheet::GitLFSManagerSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("gitLFSManagerSheet"));
    setWindowTitle(QStringLiteral("Git LFS Manager"));
    QVBoxLayout* column = SheetStyle::installEdgeToEdgeColumn(*this, QSize(600, 480));
    column->addWidget(makeHeader());
    column->addWidget(horizontalDivider(this));

    m_body = new QStackedWidget(this);
    auto* notInstalledPage = new QWidget(m_body);
    notInstalledPage->setObjectName(QStringLiteral("lfsNotInstalled"));
    auto* notInstalledLayout = new QHBoxLayout(notInstalledPage);
    auto* unavailable = new ContentUnavailableView(
        QStringLiteral("Git LFS Not Installed"), QStringLiteral("externaldrive.badge.xmark"),
        QStringLiteral("Install Git LFS with your package manager (e.g. `sudo apt install git-lfs && git lfs "
                       "install`) to track and pull large binary files."),
        notInstalledPage);
    unavailable->setFixedWidth(440);
    notInstalledLayout->addWidget(unavailable, 0, Qt::AlignHCenter);
    m_notInstalled = notInstalledPage;
    m_installed = makeInstalledBody();
    // Pages are later chosen by widget pointer, not by index, so their order here has no meaning.
    m_body->addWidget(m_notInstalled);
    m_body->addWidget(m_installed);
    column->addWidget(m_body, 1);
    column->addWidget(horizontalDivider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(18, 12, 18, 12);
    footer->addStretch();
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    // Return closes the sheet through this button. The other buttons turn auto-default off, so
    // having focus does not make one of them the default.
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);
    column->addLayout(footer);

    connect(&m_store, &WorkspaceStore::lfsStatusChanged, this, &GitLFSManagerSheet::showStatus);
    // Switching repositories can make the held status the wrong one without the status itself
    // changing, so this signal needs the same refresh.
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &GitLFSManagerSheet::showStatus);
    showStatus();
}

// Creates m_version and m_headerButtons, which showStatus hides when Git LFS is not installed.
QWidget* GitLFSManagerSheet::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(12);
    QHBoxLayout* titleLine = addToolSheetTitle(
        *row, QStringLiteral("externaldrive.fill"), [](const QPalette&) { return KelvoTheme::aquamarine(); }, 0.16,
        QStringLiteral("Git LFS (Large File Storage)"),
        QStringLiteral("Track binary assets in .gitattributes and manage downloaded LFS objects."), header);
    m_version = new CapsuleBadge(DesignFonts::monospaced(10.5), QMarginsF(6, 1.5, 6, 1.5), header);
    m_version->setObjectName(QStringLiteral("lfsVersionBadge"));
    // Index 1 puts the badge right behind the first item of the title line.
    titleLine->insertWidget(1, m_version, 0, Qt::AlignVCenter);

    // Pull and Prune share a container so that one visibility call covers both.
    m_headerButtons = new QWidget(header);
    auto* buttons = new QHBoxLayout(m_headerButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto* pull = new DesignButton(QStringLiteral("LFS Pull"), DesignButton::Kind::bordered, m_headerButtons);
    pull->setObjectName(QStringLiteral("lfsPullButton"));
    connect(pull, &QPushButton::clicked, this, [this] { m_store.lfsPull(); });
    auto* prune = new DesignButton(QStringLiteral("Prune Cache"), DesignButton::Kind::bordered, m_headerButtons);
    prune->setObjectName(QStringLiteral("lfsPruneButton"));
    connect(prune, &QPushButton::clicked, this, [this] { m_store.lfsPrune(); });
    for (DesignButton* button : {pull, prune}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    row->addWidget(m_headerButtons);
    return header;
}

// Builds the page for an installed Git LFS: the pattern entry and list on top, the stored files
// below. Each list is paired with a text for when it is empty, and showStatus switches between
// them.
QWidget* GitLFSManagerSheet::makeInstalledBody() {
    auto* body = new QWidget(m_body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(8);

    column->addWidget(sectionHeading(QStringLiteral("Tracked Patterns (.gitattributes)"), "patternsHeading", body));
    auto* entry = new QHBoxLayout;
    entry->setSpacing(8);
    // The field starts with a usable pattern, so Track Pattern is enabled from the start; after
    // the first use track leaves it empty.
    m_newPattern = new QLineEdit(QStringLiteral("*.psd"), body);
    m_newPattern->setObjectName(QStringLiteral("newPatternField"));
    m_newPattern->setPlaceholderText(QStringLiteral("Pattern (e.g. *.psd, *.mp4, Assets/*.bin)"));
    m_newPattern->setFont(DesignFonts::monospaced(12));
    entry->addWidget(m_newPattern, 1);
    m_track = new DesignButton(QStringLiteral("Track Pattern"), DesignButton::Kind::prominent, body);
    m_track->setObjectName(QStringLiteral("trackPatternButton"));
    m_track->setAutoDefault(false);
    connect(m_track, &QPushButton::clicked, this, &GitLFSManagerSheet::track);
    entry->addWidget(m_track);
    column->addLayout(entry);
    // A pattern made only of spaces and tabs counts as empty. The direct call below sets the first
    // state, since textChanged reports only later edits.
    const auto enableTrack = [this] {
        m_track->setEnabled(!TextLines::trimmedSpacesAndTabs(m_newPattern->text()).isEmpty());
    };
    connect(m_newPattern, &QLineEdit::textChanged, this, enableTrack);
    enableTrack();

    m_noPatterns = emptyText(QStringLiteral("No LFS tracking patterns configured in this repository yet."),
                             "noPatternsText", body);
    m_noPatterns->setContentsMargins(0, 4, 0, 4);
    column->addWidget(m_noPatterns);
    m_patternList = rowList("patternList", m_patterns, body);
    // View and delegate get the same model, because the delegate looks its record up by the view's
    // row number. The list is the delegate's parent since setItemDelegate does not take ownership.
    auto* patternDelegate = new LFSPatternRowDelegate(m_patterns, m_patternList);
    m_patternList->setItemDelegate(patternDelegate);
    // The row is not removed here; it goes when a status without the pattern is shown.
    connect(patternDelegate, &LFSPatternRowDelegate::untrackClicked, this,
            [this](const QString& pattern) { m_store.lfsUntrack(pattern); });
    column->addWidget(m_patternList);

    column->addSpacing(8);
    m_filesHeading = sectionHeading(QString(), "filesHeading", body);
    column->addWidget(m_filesHeading);
    m_noFiles = emptyText(QStringLiteral("No files are currently stored in Git LFS in this repository."), "noFilesText",
                          body);
    column->addWidget(m_noFiles);
    m_fileList = rowList("fileList", m_files, body);
    m_fileList->setItemDelegate(new LFSFileRowDelegate(m_files, m_fileList));
    // The stretch factor gives the files all the spare height, while the patterns list keeps its
    // fixed one.
    column->addWidget(m_fileList, 1);
    // Takes up the spare height when the file list is hidden, which keeps the headings and texts
    // at the top.
    column->addStretch();
    return body;
}

// Derives everything shown from one status, so it can run repeatedly and after either signal.
void GitLFSManagerSheet::showStatus() {
    // A status loaded for another repository is not shown here, so none of its patterns can be untracked.
    const GitLFSStatus& status =
        m_store.lfsStatusBelongsToActiveRepository() ? m_store.lfsStatus() : GitLFSStatus::unavailable();
    m_version->setVisible(status.isInstalled);
    m_version->setBadge(status.version.trimmed(), [](const QPalette&) { return KelvoTheme::aquamarine(); });
    m_headerButtons->setVisible(status.isInstalled);
    m_body->setCurrentWidget(status.isInstalled ? m_installed : m_notInstalled);

    // Records are replaced even when the list is about to be hidden, so no rows of an earlier
    // repository remain in the model.
    m_patterns.setRecords(status.trackedPatterns);
    m_noPatterns->setVisible(status.trackedPatterns.isEmpty());
    m_patternList->setVisible(!status.trackedPatterns.isEmpty());
    // The list size is a qsizetype and the limit an int, so std::min needs its type spelled out.
    const int patternRows = int(std::min<qsizetype>(status.trackedPatterns.size(), visiblePatternRows));
    // Each row counts its height plus 4 for spacing, and 2 is added at the end. Three patterns
    // give 3 * 34 + 2 = 104; ten are capped at four rows, 4 * 34 + 2 = 138, and the rest scroll.
    m_patternList->setFixedHeight(patternRows * (LFSPatternRowDelegate::rowHeight + 4) + 2);

    m_files.setRecords(status.files);
    m_filesHeading->setText(QStringLiteral("LFS-Tracked Files (") + QString::number(status.files.size()) +
                            QStringLiteral(")"));
    m_noFiles->setVisible(status.files.isEmpty());
    m_fileList->setVisible(!status.files.isEmpty());
}

void GitLFSManagerSheet::track() {
    // Keeps the rule against blank patterns for calls that do not come from a click.
    if (!m_track->isEnabled()) return;
    m_store.lfsTrack(m_newPattern->text());
    // Clearing fires textChanged, which disables the button, so a second click cannot send the
    // same pattern again. The text has to be read before this.
    m_newPattern->clear();
}

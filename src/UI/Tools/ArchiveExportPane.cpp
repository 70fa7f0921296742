/*
 * Lets the user choose a ref and an archive format and passes both to the store when the export
 * button is pressed. The text field holds the ref that counts; the picker is a shortcut that fills
 * it. Choosing and typing both go through showRef, which keeps the two in step. The radio buttons'
 * ids are positions in the list of format values.
 */
#include "UI/Tools/ArchiveExportPane.h"

#include "Core/Models/BranchRef.h"
#include "Core/State/WorkspaceStore.h"
#include "UI/DesignSystem/DesignButton.h"
#include "UI/DesignSystem/DesignFonts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Indexed by the radio buttons' ids, so the order must match the titles in the constructor.
const QStringList formatValues{QStringLiteral("zip"), QStringLiteral("tar.gz")};

}  // namespace

ArchiveExportPane::ArchiveExportPane(WorkspaceStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName("archiveExportPane");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* source = new QGroupBox(QStringLiteral("Source Snapshot"), this);
    auto* sourceForm = new QFormLayout(source);
    m_refPicker = new QComboBox(source);
    m_refPicker->setObjectName("archiveRefPicker");
    // The text is for reading; the item's data is the ref itself, which showRef searches for.
    m_refPicker->addItem(QStringLiteral("HEAD (Current)"), QStringLiteral("HEAD"));
    const auto repository = m_store.activeRepository();
    if (repository) {
        for (const Branch& branch : repository->branches)
            if (!branch.isRemote)
                m_refPicker->addItem(QStringLiteral("Branch: ") + branch.name, branch.revision());
        for (const TagItem& tag : repository->tags) m_refPicker->addItem(QStringLiteral("Tag: ") + tag.name, fullTagRef(tag.name));
    }
    m_customRef = new QLineEdit(source);
    m_customRef->setObjectName("archiveCustomRefField");
    m_customRef->setFont(DesignFonts::monospaced(12));
    sourceForm->addRow(QStringLiteral("Ref / Branch / Tag"), m_refPicker);
    sourceForm->addRow(QStringLiteral("Or custom commit SHA / ref"), m_customRef);
    column->addWidget(source);
    // The picker and the field edit one value: the picker shows it when it is one of its refs.
    connect(m_refPicker, &QComboBox::activated, this,
            [this](int index) { showRef(m_refPicker->itemData(index).toString()); });
    // textEdited reports typing only, not setText, so showRef does not call itself when it fills
    // the field.
    connect(m_customRef, &QLineEdit::textEdited, this, &ArchiveExportPane::showRef);

    auto* format = new QGroupBox(QStringLiteral("Archive Format"), this);
    auto* formatColumn = new QVBoxLayout(format);
    m_formats = new QButtonGroup(this);
    int id = 0;
    for (const QString& title : {QStringLiteral("ZIP Archive (.zip)"), QStringLiteral("Gzipped Tarball (.tar.gz)")}) {
        auto* option = new QRadioButton(title, format);
        option->setObjectName(id == 0 ? "zipFormatOption" : "tarGzFormatOption");
        option->setChecked(id == 0);
        m_formats->addButton(option, id++);
        formatColumn->addWidget(option);
    }
    column->addWidget(format);

    auto* exportButton =
        new DesignButton(QStringLiteral("Export Clean Archive (No .git directory)\u2026"), DesignButton::Kind::prominent, this);
    exportButton->setObjectName("exportArchiveButton");
    // Otherwise Enter in the ref field could press this button when the pane sits in a dialog.
    exportButton->setAutoDefault(false);
    connect(exportButton, &QPushButton::clicked, this,
            [this] { m_store.exportRepositoryArchive(archiveRef(), archiveFormat()); });
    column->addWidget(exportButton, 0, Qt::AlignLeft);
    column->addStretch();

    // Runs once the picker is filled, so the checked-out ref can be found in it.
    showRef(repository ? checkoutRef(repository->currentBranch, repository->branches) : QStringLiteral("HEAD"));
}

QString ArchiveExportPane::archiveRef() const { return m_customRef->text(); }

// With no button checked the id is -1, outside the list, and value() falls back to zip.
QString ArchiveExportPane::archiveFormat() const { return formatValues.value(m_formats->checkedId(), formatValues[0]); }

void ArchiveExportPane::showRef(const QString& ref) {
    // setText moves the cursor to the end, so it is skipped while the user types and the text
    // already matches.
    if (m_customRef->text() != ref) m_customRef->setText(ref);
    const QSignalBlocker quiet(m_refPicker);
    // A ref that is not listed, such as a typed commit hash, gives -1, which leaves the picker
    // with no selection.
    const int index = m_refPicker->findData(ref);
    m_refPicker->setCurrentIndex(index);
}

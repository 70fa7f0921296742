/*
 * Builds a dialog with a mode picker in its header, one stacked page per mode and a closing
 * footer. Picking a segment calls showMode, which turns the stack to the page of the same index.
 * Both pages are built once and stay alive, so turning between them loses nothing typed or chosen.
 * The patches page ends the dialog as accepted through its applied signal.
 */
#include "UI/Tools/PatchesAndArchiveSheet.h"

#include "UI/DesignSystem/PlainLabels.h"
#include "UI/Sheets/SegmentedControl.h"
#include "UI/Sheets/SheetStyle.h"
#include "UI/Tools/ArchiveExportPane.h"
#include "UI/Tools/PatchesPane.h"
#include "UI/Sheets/ToolSheetFrame.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

PatchesAndArchiveSheet::PatchesAndArchiveSheet(WorkspaceStore& store, QWidget* parent) : QDialog(parent) {
    setObjectName("patchesAndArchiveSheet");
    setWindowTitle(QStringLiteral("Patches & Archive Export"));
    auto* column = SheetStyle::installEdgeToEdgeColumn(*this, QSize(640, 470));
    const ToolSheetFrame::Header frame =
        ToolSheetFrame::header(QStringLiteral("doc.zipper"), QStringLiteral("Patches & Archive Export"), QString(), this);
    column->addWidget(frame.strip);
    QHBoxLayout* controls = frame.row;
    m_mode = new SegmentedControl({QStringLiteral("Patches (.patch)"), QStringLiteral("Export Archive")}, this);
    m_mode->setObjectName("modePicker");
    m_mode->setTitledWidth(240);
    controls->addWidget(m_mode);
    column->addWidget(horizontalDivider(this));

    m_content = new QStackedWidget(this);
    auto* scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_patches = new PatchesPane(store, scroll);
    scroll->setWidget(m_patches);
    m_archive = new ArchiveExportPane(store, m_content);
    // The pages must be added in the order of the picker's titles, since showMode uses one number
    // for both: 0 is patches, 1 is the archive.
    m_content->addWidget(scroll);
    m_content->addWidget(m_archive);
    column->addWidget(m_content, 1);
    column->addWidget(horizontalDivider(this));
    column->addWidget(ToolSheetFrame::footer(*this, QStringLiteral("Close")));

    connect(m_mode, &SegmentedControl::currentIndexChanged, this, &PatchesAndArchiveSheet::showMode);
    connect(m_patches, &PatchesPane::applied, this, &QDialog::accept);
}

void PatchesAndArchiveSheet::showMode(int mode) {
    // Code may call this directly, so the picker is brought along. When the call comes from the
    // picker itself the indexes already match, and the check keeps the two from calling each other
    // again.
    if (m_mode->currentIndex() != mode) m_mode->setCurrentIndex(mode);
    m_content->setCurrentIndex(mode);
}

/*
 * Puts the console together: a header with the run count and a clear button, above either the list
 * or a line saying that nothing has run. The view keeps no entries itself. Row changes in the
 * model lead to followLog, which updates the header and picks the page; expansion changes lead to
 * followExpansion, which moves the single output editor. A click on a row only tells the model,
 * and the view reacts to the model's signal.
 */
#include "UI/ActivityConsole/GitActivityConsoleView.h"

#include "Core/GitEngine/GitActivityLog.h"
#include "Core/Models/KelvoTheme.h"
#include "UI/ActivityConsole/GitActivityConsoleDelegate.h"
#include "UI/ActivityConsole/GitActivityConsoleModel.h"
#include "UI/DesignSystem/ButtonTitleColor.h"
#include "UI/DesignSystem/DesignFonts.h"
#include "UI/DesignSystem/ForegroundStyle.h"
#include "UI/DesignSystem/PlainLabels.h"
#include "UI/DesignSystem/ReadableTextColor.h"
#include "UI/RefSheets/TintedPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

GitActivityConsoleView::GitActivityConsoleView(QWidget* parent)
    : QWidget(parent), m_model(new GitActivityConsoleModel(GitActivityLog::shared(), this)) {
    setObjectName("GitActivityConsoleView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto headerFill = [](const QPalette& palette) {
        return KelvoTheme::withOpacity(palette.color(QPalette::Button), 0.45);
    };
    auto* header = new TintedPanel(0, headerFill, this);
    header->setObjectName("consoleHeader");
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 4, 12, 4);
    headerRow->setSpacing(8);
    m_count = plainTextLabel(QString(), DesignFonts::system(10.5, QFont::Medium), "consoleCount", header);
    keepTextReadable(*m_count, ForegroundStyle::secondary);
    m_clear = new QPushButton(QStringLiteral("Clear Log"), header);
    m_clear->setObjectName("clearLogButton");
    m_clear->setFlat(true);
    m_clear->setFont(DesignFonts::system(11));
    m_clear->setCursor(Qt::PointingHandCursor);
    keepButtonTitleColor(*m_clear, ForegroundStyle::secondary);
    // Only the log is told. The rows here disappear once the model follows it.
    connect(m_clear, &QPushButton::clicked, this, [] { GitActivityLog::shared().clear(); });
    headerRow->addWidget(m_count);
    headerRow->addStretch(1);
    headerRow->addWidget(m_clear);
    layout->addWidget(header);
    layout->addWidget(horizontalDivider(this));

    m_body = new QStackedWidget(this);
    m_empty = plainTextLabel(QStringLiteral("No Git commands executed yet."), DesignFonts::system(11.5),
                             "consoleEmptyState", m_body);
    static_cast<QLabel*>(m_empty)->setAlignment(Qt::AlignCenter);
    // Filled with the Base colour, the usual ground of a list, so the two pages look alike.
    m_empty->setAutoFillBackground(true);
    m_empty->setBackgroundRole(QPalette::Base);
    keepTextReadable(*m_empty, ForegroundStyle::tertiary);

    m_list = new QListView(m_body);
    m_list->setObjectName("consoleList");
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    // Parented to the list because setItemDelegate does not take ownership.
    m_list->setItemDelegate(new GitActivityConsoleDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Output editors are opened by followExpansion alone; a double click or key press must not
    // start one.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An expanded row can be higher than the list, and scrolling by whole items would jump past
    // parts of its output.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row heights depend on where the output wraps, so a new width needs a new layout.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMouseTracking(false);
    // Clicks inside the open output go to its editor, so selecting text there does not collapse
    // the row.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { m_model->toggleExpansion(index.row()); });
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);

    // One change of the log can remove and insert rows, and followLog then runs twice; it
    // recomputes everything, so the second run settles the result.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &GitActivityConsoleView::followLog);
    connect(m_model, &GitActivityConsoleModel::expansionChanged, this, &GitActivityConsoleView::followExpansion);
    // Shows the runs logged before this view existed, for which no signal will come.
    followLog();
}

void GitActivityConsoleView::followLog() {
    const int count = m_model->rowCount();
    // The log keeps the newest runs only; the count says how many ran.
    const qint64 executed = std::max<qint64>(GitActivityLog::shared().recordedCount(), count);
    QString text = QString::number(executed) + QStringLiteral(" commands executed");
    if (executed > count) text += QStringLiteral(" \u00B7 last %1 shown").arg(count);
    m_count->setText(text);
    m_clear->setEnabled(count > 0);
    m_body->setCurrentWidget(count > 0 ? m_list : m_empty);
}

// The expanded row grows by its output: the one detail editor moves to it, and the rows are laid out anew.
void GitActivityConsoleView::followExpansion() {
    // The persistent index has moved along with its row if newer runs came in above. It is invalid
    // when that row was removed, and the list has then let go of the editor itself.
    if (m_detailIndex.isValid()) m_list->closePersistentEditor(m_detailIndex);
    m_detailIndex = QPersistentModelIndex();
    // A row without output can be the expanded one too; it gets no editor and keeps its height.
    if (const auto row = m_model->expandedRow(); row && GitActivityConsoleDelegate::hasDetail(m_model->entry(*row))) {
        m_detailIndex = m_model->index(*row);
        m_list->openPersistentEditor(m_detailIndex);
    }
    // The list holds on to the row positions it has computed, so it must be made to ask for every
    // size again. The model has switched the expanded row before signalling, so the new sizes are
    // right.
    m_list->doItemsLayout();
}

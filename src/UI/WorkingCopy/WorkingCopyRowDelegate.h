#pragma once

#include "UI/WorkingCopy/WorkingCopyListRows.h"

#include <QStyledItemDelegate>
#include <QUuid>

#include <functional>
#include <optional>

class WorkingCopyListModel;

// Paints every row of the working-copy list: section headers (chevron, title, count and the section's
// action), the empty-section texts, the divider between the sections, folder headers, and file rows (check
// box, status badge, name over folder, line counts or the image mark, and the selection card). It also
// says where a row's clickable parts are, so the list can hit-test clicks against what it painted.
class WorkingCopyRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `selectedFileID` answers which record is selected now.
    WorkingCopyRowDelegate(const WorkingCopyListModel& model, std::function<std::optional<QUuid>()> selectedFileID,
                           QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a file row of `rowRect` draws its check box.
    static QRect checkBoxRect(const QRect& rowRect, bool isIndented);
    // Where a section header of `rowRect` draws its action ("Stage All", "Unstage All").
    static QRect sectionActionRect(const QRect& rowRect, bool isStagedSection);
    // The height of a file row that shows a folder line under its name, and of one that does not.
    static int fileRowHeight(bool showsFolderLine);
    // The whole height of `row`, a row over `files`.
    static int fullRowHeight(const WorkingCopyListRow& row, const QList<FileChange>& files);

private:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const WorkingCopyListRow& row) const;
    void paintFile(QPainter& painter, const QStyleOptionViewItem& option, const WorkingCopyListRow& row) const;
    void paintSectionHeader(QPainter& painter, const QStyleOptionViewItem& option, const WorkingCopyListRow& row) const;
    void paintFolderHeader(QPainter& painter, const QStyleOptionViewItem& option, const WorkingCopyListRow& row) const;
    void paintEmptySectionText(QPainter& painter, const QStyleOptionViewItem& option,
                               const WorkingCopyListRow& row) const;

    const WorkingCopyListModel& m_model;
    std::function<std::optional<QUuid>()> m_selectedFileID;
};

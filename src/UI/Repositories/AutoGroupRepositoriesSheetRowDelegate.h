#pragma once

#include <QStyledItemDelegate>

class QListView;

// Paints one proposal of the auto-group sheet (check box, source symbol, name with its pencil, count,
// badges, detail line and member names on a rounded card), hands clicks on the check box, the pencil and
// the rest of the row to the sheet, and provides the rename field of the row being edited.
class AutoGroupRepositoriesSheetRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AutoGroupRepositoriesSheetRowDelegate(QListView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Return in the rename field ends the editing and goes no further, so it never reaches the sheet's
    // apply button.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void checkboxClicked(int row);
    void renameClicked(int row);
    void rowClicked(int row);
    void nameEdited(int row, const QString& text);
    void editingFinished();

private:
    QListView& m_view;
};

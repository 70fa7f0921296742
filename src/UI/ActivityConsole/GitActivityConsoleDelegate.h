#pragma once

#include <QStyledItemDelegate>

struct GitCommandLogEntry;
class QTextDocument;

// Paints one logged git run: its status icon, time, repository badge, command and duration on one row,
// then a divider. An expanded row with output is taller by its output block, which is a read-only text
// editor (so it can be selected and copied) laid out exactly as `fillDetail` measures it.
class GitActivityConsoleDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int summaryHeight = 24;
    static constexpr int detailSideInset = 34;
    static constexpr int detailBottomInset = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The entry's standard error (red when the run failed) above its standard output, as plain text.
    static void fillDetail(QTextDocument& document, const GitCommandLogEntry& entry, const QPalette& palette);
    static bool hasDetail(const GitCommandLogEntry& entry);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

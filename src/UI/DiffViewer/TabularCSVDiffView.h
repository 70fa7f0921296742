#pragma once

#include "UI/DiffViewer/PreviewWork.h"
#include "UI/DiffViewer/TabularCSVDiff.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <optional>

class CSVTableModel;
class ContentUnavailableView;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QTableView;

// The rich preview of a CSV or TSV file: the records of both versions paired by position in one table,
// added rows green, removed rows red, and changed cells shown old → new; unchanged rows can be hidden. The
// table is built off the main thread; a version beyond the preview's budget, or a table of more columns than
// it lays out, is said to be too large.
class TabularCSVDiffView final : public QWidget {
    Q_OBJECT
public:
    TabularCSVDiffView(QChar delimiter, QWidget* parent = nullptr);

    // Both texts are parsed again only when one of them changed.
    void setTexts(const QString& beforeText, const QString& afterText);
    const TabularCSVDiff::Table& table() const;
    QString summary() const;
    // Whether the table of the texts last given is still being built.
    bool isBuilding() const { return m_building.isWaiting(); }

private:
    void rebuild();
    void showTooLarge();

    const QChar m_delimiter;
    std::optional<QString> m_before;
    std::optional<QString> m_after;
    QLabel* m_summary;
    QCheckBox* m_changedRowsOnly;
    QStackedWidget* m_pages;
    QTableView* m_view;
    ContentUnavailableView* m_tooLarge;
    CSVTableModel* m_model;
    LatestPreviewWork m_building;
};

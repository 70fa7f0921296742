#pragma once

#include "UI/DiffViewer/TabularCSVDiff.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <optional>

class CSVTableModel;
class QCheckBox;
class QLabel;
class QTableView;

// The rich preview of a CSV or TSV file: the records of both versions paired by position in one table,
// added rows green, removed rows red, and changed cells shown old → new; unchanged rows can be hidden.
class TabularCSVDiffView final : public QWidget {
    Q_OBJECT
public:
    TabularCSVDiffView(QChar delimiter, QWidget* parent = nullptr);

    // Both texts are parsed again only when one of them changed.
    void setTexts(const QString& beforeText, const QString& afterText);
    const TabularCSVDiff::Table& table() const;
    QString summary() const;

private:
    void rebuild();

    const QChar m_delimiter;
    std::optional<QString> m_before;
    std::optional<QString> m_after;
    QLabel* m_summary;
    QCheckBox* m_changedRowsOnly;
    QTableView* m_view;
    CSVTableModel* m_model;
};

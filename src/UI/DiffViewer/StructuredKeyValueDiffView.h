#pragma once

#include "UI/DiffViewer/PreviewWork.h"
#include "UI/DiffViewer/StructuredKeyValueDiff.h"

#include <QString>
#include <QWidget>

#include <optional>

class ContentUnavailableView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class StructuredEntryModel;

// The rich preview of a JSON or YAML file: the key paths of both versions, added, removed, modified or
// (when asked for) unchanged, with counts and a filter. A version that is not valid JSON is said to be so;
// it is never shown as "No Semantic Differences". Both versions are read and compared off the main thread;
// one beyond the preview's budget is said to be too large.
class StructuredKeyValueDiffView final : public QWidget {
    Q_OBJECT
public:
    StructuredKeyValueDiffView(bool isYAML, QWidget* parent = nullptr);

    // Both texts are parsed again only when one of them changed.
    void setTexts(const QString& beforeText, const QString& afterText);
    const QList<StructuredKeyValueDiff::Entry>& entries() const;
    // Whether the texts last given are still being read, or their entries filtered.
    bool isReading() const { return m_reading.isWaiting() || m_filtering.isWaiting(); }

private:
    void refilter();
    void showEntries(QList<StructuredKeyValueDiff::Entry> entries);

    const bool m_isYAML;
    std::optional<QString> m_before;
    std::optional<QString> m_after;
    std::optional<StructuredKeyValueDiff::Comparison> m_comparison;
    LatestPreviewWork m_reading;
    LatestPreviewWork m_filtering;
    QLabel* m_added;
    QLabel* m_modified;
    QLabel* m_removed;
    QLineEdit* m_filter;
    QCheckBox* m_showUnchanged;
    QStackedWidget* m_pages;
    ContentUnavailableView* m_empty;
    QListView* m_list;
    StructuredEntryModel* m_model;
};

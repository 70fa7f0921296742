#pragma once

#include <QString>
#include <QWidget>

class QSplitter;
class QStackedWidget;
class SegmentedControl;
class MarkdownColumnView;

// The rich preview of a Markdown file: the old and the new version rendered side by side, or the new one
// alone. Links open in the browser on a click (http, https and mailto only); nothing else is loaded. Each
// version is rendered off the main thread; one beyond the preview's budget says it is too large.
class MarkdownRichDiffView final : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownRichDiffView(QWidget* parent = nullptr);

    // Each text is rendered again only when it changed, and only in the columns shown.
    void setTexts(const QString& beforeText, const QString& afterText);
    bool isSideBySide() const;
    // Whether a column is still rendering its text.
    bool isRendering() const;

private:
    void setSideBySide(bool sideBySide);
    void showTextsInShownColumns();

    SegmentedControl* m_layout;
    QStackedWidget* m_pages;
    MarkdownColumnView* m_before;
    MarkdownColumnView* m_after;
    MarkdownColumnView* m_afterOnly;
    QString m_beforeText;
    QString m_afterText;
};

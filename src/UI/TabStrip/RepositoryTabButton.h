#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QUuid>

class StripButton;

// One open repository in the tab strip: its folder's colour as a dot, its name, its checked-out branch (or
// the warning that its folder is missing), the number of changed files when there are any and, while more
// than one tab is open, a close button. The whole tab is clickable; the close button takes its own clicks.
class RepositoryTabButton final : public QAbstractButton {
    Q_OBJECT
public:
    struct Content {
        QUuid repositoryID;
        QString name;
        QString branch;
        QColor tint;
        int changedFileCount = 0;
        bool hasConflicts = false;
        bool isActive = false;
        bool isClosable = false;
        bool isMissing = false;  // its folder is missing: `branch` holds the warning, drawn as one

        bool operator==(const Content&) const = default;
    };

    explicit RepositoryTabButton(QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return m_content; }

    // A tab the strip's edge cuts through draws nothing and takes no clicks: the strip offers it in its
    // overflow menu instead, so no tab shows as a stub with its name cut away.
    void setCutOff(bool cutOff);
    bool isCutOff() const { return m_isCutOff; }

    // The branch as drawn: shortened in the middle when too long for a tab (the tooltip holds it whole).
    QString shownBranch() const;

    // The count shown, empty when there is no badge, and its colour.
    QString countText() const;
    QColor countColor() const;
    // The faint capsule behind the count.
    QColor countFill() const;

    QSize sizeHint() const override;

signals:
    void closeRequested(const QUuid& repositoryID);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout;
    Layout layout() const;

    Content m_content;
    StripButton* m_close = nullptr;
    bool m_isCutOff = false;
};

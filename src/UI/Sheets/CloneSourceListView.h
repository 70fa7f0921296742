#pragma once

#include <QList>
#include <QListView>
#include <QString>

#include <optional>

class CloneSourceListModel;

// One repository of a signed-in hosting account, as the clone sheet lists it.
struct CloneSourceEntry {
    QString name;                          // the directory name "Select" proposes
    QString title;                         // full name, or path with namespace
    std::optional<QString> description;
    QString symbol;                        // a system symbol name
    bool isSymbolOrange = false;           // else the secondary text colour
    QString httpsURL;
    QString sshURL;

    bool operator==(const CloneSourceEntry&) const = default;
};

// The account's repositories, one row each: symbol, title, description under it when there is one, and a
// small "Select" button that reports the row's entry.
class CloneSourceListView final : public QListView {
    Q_OBJECT

public:
    explicit CloneSourceListView(QWidget* parent = nullptr);

    void setEntries(const QList<CloneSourceEntry>& entries);
    const QList<CloneSourceEntry>& entries() const;

    // Where a row of `rowRect` draws its "Select" button.
    static QRect selectButtonRect(const QRect& rowRect);

signals:
    void selectClicked(const CloneSourceEntry& entry);

private:
    CloneSourceListModel* m_model;
};

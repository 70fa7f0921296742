#pragma once

#include <QComboBox>

class WorkspaceStore;

// The remote picker of the pull and push sheets: the active repository's remotes in the store's order, or
// "origin" alone before any are loaded. The chosen name starts as "origin" and survives a reload of the
// list; when no listed remote has that name it stays chosen all the same, shown as the box's placeholder.
class RemoteChoiceBox final : public QComboBox {
public:
    explicit RemoteChoiceBox(WorkspaceStore& store, QWidget* parent = nullptr);

    const QString& selectedRemote() const { return m_selectedRemote; }
    void setSelectedRemote(const QString& name);

private:
    void showChoices();

    WorkspaceStore& m_store;
    QString m_selectedRemote = QStringLiteral("origin");
};

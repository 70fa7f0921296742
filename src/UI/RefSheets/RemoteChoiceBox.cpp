/*
 * Fills a combo box from the store's remotes and keeps the chosen name apart from the entries, so
 * a refill does not lose it.
 */
#include "UI/RefSheets/RemoteChoiceBox.h"

#include "Core/State/WorkspaceStore.h"

#include <QSignalBlocker>

RemoteChoiceBox::RemoteChoiceBox(WorkspaceStore& store, QWidget* parent) : QComboBox(parent), m_store(store) {
    setObjectName("remotePicker");
    setAccessibleName(QStringLiteral("Remote"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(16);
    // activated reports the user's picks only, so refilling the box cannot overwrite the chosen
    // name.
    connect(this, &QComboBox::activated, this, [this](int index) { m_selectedRemote = itemText(index); });
    connect(&m_store, &WorkspaceStore::activeRemotesChanged, this, &RemoteChoiceBox::showChoices);
    showChoices();
}

void RemoteChoiceBox::setSelectedRemote(const QString& name) {
    m_selectedRemote = name;
    showChoices();
}

void RemoteChoiceBox::showChoices() {
    QStringList names;
    for (const GitRemote& remote : m_store.activeRemotes()) names.append(remote.name);
    if (names.isEmpty()) names.append(QStringLiteral("origin"));
    const QSignalBlocker blocker(this);
    clear();
    addItems(names);
    setPlaceholderText(m_selectedRemote);
    // An unlisted name gives -1, which selects nothing and lets the placeholder show.
    setCurrentIndex(int(names.indexOf(m_selectedRemote)));
}

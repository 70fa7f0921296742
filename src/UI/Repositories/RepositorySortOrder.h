#pragma once

#include "Core/Models/LibraryModels.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The orders the library lists repositories in. The raw value is also the menu title and the text stored in
// the user's settings, so it never changes (the arrows are U+2192).
enum class RepositorySortOrder { nameAscending, nameDescending, recentActivity, mostChanges, favoritesFirst };

QString rawValue(RepositorySortOrder);
std::optional<RepositorySortOrder> repositorySortOrderFromRawValue(QStringView);  // exact, case-sensitive
const QList<RepositorySortOrder>& allRepositorySortOrders();                       // the menu's order

// The order a stored text names; A to Z for any text that names none (the text itself stays as stored).
RepositorySortOrder resolvedRepositorySortOrder(QStringView storedText);

// `repositories` in `order`. Stable: names are compared case-insensitively in the user's locale, so two
// names that differ only in letter case keep their order in the input under every order, Z to A included.
QList<RepositoryItem> sortedRepositories(const QList<RepositoryItem>& repositories, RepositorySortOrder order);
// The positions of `repositories` in the order `sortedRepositories` gives them, for whoever copies them
// into a list of their own only once.
QList<qsizetype> sortedPositions(const QList<RepositoryItem>& repositories, RepositorySortOrder order);

/*
 * Names the sort orders, turns stored text back into an order and sorts repositories by it.
 * Sorting works on positions: sortedPositions orders indexes and leaves the repositories where
 * they are, and sortedRepositories copies the items out in that order. Name is the tie-breaker for
 * the orders that sort by something else.
 */
#include "UI/Repositories/RepositorySortOrder.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

// These texts are also what repositorySortOrderFromRawValue matches, exactly and with case. After
// a change of wording, text stored earlier no longer matches and resolves to nameAscending.
QString rawValue(RepositorySortOrder order) {
    switch (order) {
    case RepositorySortOrder::nameAscending: return QStringLiteral("Name (A \u2192 Z)");
    case RepositorySortOrder::nameDescending: return QStringLiteral("Name (Z \u2192 A)");
    case RepositorySortOrder::recentActivity: return QStringLiteral("Recently Active");
    case RepositorySortOrder::mostChanges: return QStringLiteral("Uncommitted Changes");
    case RepositorySortOrder::favoritesFirst: return QStringLiteral("Favorites First");
    }
    return {};
}

const QList<RepositorySortOrder>& allRepositorySortOrders() {
    // The lookup by text walks this list, so a new order must be added here as well as in
    // rawValue, or its text is not recognised.
    static const QList<RepositorySortOrder> orders{RepositorySortOrder::nameAscending, RepositorySortOrder::nameDescending,
                                                   RepositorySortOrder::recentActivity, RepositorySortOrder::mostChanges,
                                                   RepositorySortOrder::favoritesFirst};
    return orders;
}

std::optional<RepositorySortOrder> repositorySortOrderFromRawValue(QStringView text) {
    for (const RepositorySortOrder order : allRepositorySortOrders())
        if (rawValue(order) == text) return order;
    return std::nullopt;
}

RepositorySortOrder resolvedRepositorySortOrder(QStringView storedText) {
    return repositorySortOrderFromRawValue(storedText).value_or(RepositorySortOrder::nameAscending);
}

// Entry i of the result is the index in `repositories` of the item to show at place i: the names
// "b", "A", "c" in ascending order give 1, 0, 2. An empty list gives an empty result.
QList<qsizetype> sortedPositions(const QList<RepositoryItem>& repositories, RepositorySortOrder order) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One collation key per repository, compared many times: far cheaper than collating names per pair,
    // which matters for a search keystroke over thousands of repositories. Keys of the C locale ignore the
    // collator's case setting, so the names are case-folded first.
    QList<QCollatorSortKey> keys;
    keys.reserve(repositories.size());
    for (const RepositoryItem& repository : repositories) keys.append(collator.sortKey(repository.name.toCaseFolded()));
    QList<qsizetype> positions(repositories.size());
    std::iota(positions.begin(), positions.end(), 0);

    // keys[i] belongs to repositories[i], so both are looked up by the same position. Equal items
    // must compare false both ways, as std::stable_sort requires; hence the strict comparisons and
    // the check for a difference before each tie-break.
    const auto before = [&](qsizetype left, qsizetype right) {
        const RepositoryItem& a = repositories[left];
        const RepositoryItem& b = repositories[right];
        const auto nameOrder = [&] { return keys[left].compare(keys[right]); };
        switch (order) {
        case RepositorySortOrder::nameAscending: return nameOrder() < 0;
        case RepositorySortOrder::nameDescending: return nameOrder() > 0;
        case RepositorySortOrder::recentActivity:
            if (a.lastActivity != b.lastActivity) return a.lastActivity > b.lastActivity;
            return nameOrder() < 0;
        case RepositorySortOrder::mostChanges:
            if (a.workingCopyFiles.size() != b.workingCopyFiles.size())
                return a.workingCopyFiles.size() > b.workingCopyFiles.size();
            return nameOrder() < 0;
        case RepositorySortOrder::favoritesFirst:
            if (a.isFavorite != b.isFavorite) return a.isFavorite;
            return nameOrder() < 0;
        }
        return false;
    };
    // Being stable, the sort keeps repositories that tie on everything, such as two of the same
    // name, in the order they came in, also when names descend.
    std::stable_sort(positions.begin(), positions.end(), before);
    return positions;
}

QList<RepositoryItem> sortedRepositories(const QList<RepositoryItem>& repositories, RepositorySortOrder order) {
    QList<RepositoryItem> sorted;
    sorted.reserve(repositories.size());
    for (const qsizetype position : sortedPositions(repositories, order)) sorted.append(repositories[position]);
    return sorted;
}

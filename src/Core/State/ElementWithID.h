#pragma once

#include <QList>
#include <QUuid>

#include <algorithm>
#include <optional>

// Lookups of a record by its `id` in a list of records, for store code that finds a record again after
// an await (every load makes new ids, so a record may be gone by then).

// A copy of the first element with that id, or none.
template <typename Element>
std::optional<Element> elementWithID(const QList<Element>& elements, const QUuid& id) {
    const auto found =
        std::find_if(elements.cbegin(), elements.cend(), [&](const Element& element) { return element.id == id; });
    if (found == elements.cend()) return std::nullopt;
    return *found;
}

// The first element with that id, to edit in place; the caller has made sure that there is one.
template <typename Element>
Element& editableElementWithID(QList<Element>& elements, const QUuid& id) {
    return *std::find_if(elements.begin(), elements.end(), [&](const Element& element) { return element.id == id; });
}

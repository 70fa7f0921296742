#pragma once

#include <QHashFunctions>

#include <optional>

// Qt has no qHash for std::optional. Records hash their optional fields through this helper, which keeps
// an absent value apart from a present empty one (the two compare unequal).
template <typename T>
size_t qHashOptional(const std::optional<T>& value, size_t seed = 0) {
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

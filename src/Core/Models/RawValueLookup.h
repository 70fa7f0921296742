#pragma once

#include <QStringView>

#include <optional>

// Builds an enumeration from its raw value: the whole text must equal one case's raw value exactly, letter
// case included; any other text gives no value and the caller picks its own fallback. `rawValue(Enum)`
// must be declared next to the enumeration.
template <typename Enum, typename Cases>
std::optional<Enum> enumFromRawValue(const Cases& cases, QStringView text) {
    for (const Enum value : cases) {
        if (rawValue(value) == text) return value;
    }
    return std::nullopt;
}

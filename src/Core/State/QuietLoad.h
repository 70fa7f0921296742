#pragma once

#include <exception>
#include <optional>

// Loading for display never reports a failure: a load that fails yields nothing, and what is shown stays.
template <typename Load>
auto quietly(Load&& load) -> std::optional<decltype(load())> {
    try {
        return load();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

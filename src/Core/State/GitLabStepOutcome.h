#pragma once

#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitLab/GitLabError.h"

#include <QFuture>
#include <QString>

#include <exception>
#include <optional>

// The result of a finished GitLab or git step, or the user-facing text of its failure, so a continuation
// can handle both in one place. Only the client's and git's own errors are caught; anything else is a
// fault and propagates.
template <typename T>
struct GitLabStepOutcome {
    std::optional<T> value{};
    QString failure{};
};

template <typename T>
GitLabStepOutcome<T> gitLabStepOutcome(QFuture<T> future) {
    try {
        return {future.result(), {}};
    } catch (const GitLabError& error) {
        return {std::nullopt, error.errorDescription()};
    } catch (const GitCLIError& error) {
        return {std::nullopt, error.errorDescription()};
    }
}

// Whether a finished step without a result failed, and why.
inline std::optional<QString> gitLabStepFailure(QFuture<void> future) {
    try {
        future.waitForFinished();
        return std::nullopt;
    } catch (const GitLabError& error) {
        return error.errorDescription();
    } catch (const GitCLIError& error) {
        return error.errorDescription();
    }
}

#pragma once

#include <functional>
#include <memory>

// The lifetime of one long git operation, handed out by WorkspaceStore::beginGitOperation(). Copies share
// the operation; it ends when the last copy is destroyed (or end() was called on every copy). Capture it
// in the operation's continuation, so that the operation ends whichever way the continuation finishes.
class GitOperationToken {
public:
    GitOperationToken() = default;
    explicit GitOperationToken(std::function<void()> onEnd) : m_end(std::make_shared<End>(std::move(onEnd))) {}

    // Lets go of this copy before it is destroyed.
    void end() { m_end.reset(); }

private:
    struct End {
        explicit End(std::function<void()> onEnd) : onEnd(std::move(onEnd)) {}
        ~End() { onEnd(); }
        End(const End&) = delete;
        End& operator=(const End&) = delete;
        std::function<void()> onEnd;
    };
    std::shared_ptr<End> m_end;
};

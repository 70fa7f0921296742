#include "Core/GitEngine/GitRunPool.h"

namespace GitRunPool {

QThreadPool& pool() {
    static QThreadPool* const instance = [] {
        auto* created = new QThreadPool;
        // A full snapshot starts nine runs; several repositories may load at once.
        created->setMaxThreadCount(48);
        created->setExpiryTimeout(30000);
        return created;
    }();
    return *instance;
}

} // namespace GitRunPool

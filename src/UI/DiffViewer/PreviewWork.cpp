#include "UI/DiffViewer/PreviewWork.h"

QThreadPool& previewThreadPool() {
    // Never destroyed: work still running at exit must not outlive its pool during static destruction.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

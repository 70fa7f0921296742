#pragma once

#include <QString>

// Asks the person whether a folder that another program named (through a kelvogit: link) may join the
// library. The store talks to this interface only; the view layer supplies a dialog, and tests a recorder.
class FolderAdditionConfirmer {
public:
    virtual ~FolderAdditionConfirmer() = default;
    // True when the person agreed to add the folder at the canonical `path`.
    virtual bool confirmAddingFolder(const QString& path) = 0;
};

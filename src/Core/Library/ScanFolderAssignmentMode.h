#pragma once

#include <QHashFunctions>
#include <QUuid>

// How repositories added from a scan are filed: in no folder, in folders named after the first subfolder
// below the scanned folder (made when missing), or all in one existing folder.
class ScanFolderAssignmentMode {
public:
    enum class Kind { ungrouped, autoGroupBySubfolder, existingFolder };

    static ScanFolderAssignmentMode ungrouped() { return ScanFolderAssignmentMode(Kind::ungrouped); }
    static ScanFolderAssignmentMode autoGroupBySubfolder() { return ScanFolderAssignmentMode(Kind::autoGroupBySubfolder); }
    static ScanFolderAssignmentMode existingFolder(const QUuid& folderID) {
        return ScanFolderAssignmentMode(Kind::existingFolder, folderID);
    }

    Kind kind() const { return m_kind; }
    QUuid folderID() const { return m_folderID; }  // the null UUID except for `existingFolder`

    bool operator==(const ScanFolderAssignmentMode&) const = default;

private:
    explicit ScanFolderAssignmentMode(Kind kind, const QUuid& folderID = QUuid()) : m_kind(kind), m_folderID(folderID) {}

    Kind m_kind;
    QUuid m_folderID;
};

inline size_t qHash(const ScanFolderAssignmentMode& mode, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(mode.kind()), mode.folderID());
}

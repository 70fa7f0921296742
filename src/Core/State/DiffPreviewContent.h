#pragma once

#include "Core/Models/DiffSource.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// What a diff view's preview of one file was read for: the repository, the source as
// WorkspaceStore::richDiffSource names it (which commit, stash or comparison) and the file's path. A view
// shows a preview only while all three are still what it shows.
struct DiffPreviewOrigin {
    QUuid repositoryID{};
    QString source{};
    QString path{};

    bool operator==(const DiffPreviewOrigin&) const = default;
};

// The whole old and new texts of a file, for the rich previews. A side larger than a preview reads is never
// read: it is empty, and the pair says it is too large (`isTooLarge`).
struct RichDiffTexts {
    DiffPreviewOrigin origin{};
    QString before{};
    QString after{};
    bool isTooLarge = false;

    bool operator==(const RichDiffTexts&) const = default;
};

// The two sides of an image (or drawing). A side is absent where the file is not there, or where it is
// larger than a preview reads (`isTooLarge`).
struct ImageDiffSides {
    DiffPreviewOrigin origin{};
    std::optional<QByteArray> before{};
    std::optional<QByteArray> after{};
    bool isTooLarge = false;

    bool operator==(const ImageDiffSides&) const = default;
};

// One of each per kind of diff view, so a reload for one view (the working copy's, after a file changed)
// never replaces what another view (the comparison's) shows.
using RichDiffTextsBySource = QMap<DiffSource, RichDiffTexts>;
using ImageDiffsBySource = QMap<DiffSource, ImageDiffSides>;

#pragma once

#include "Core/GitEngine/GitCLIExecutor.h"

#include <QString>

// An index entry changed in the second the index was written, or later (a fresh clone leaves such
// entries), cannot be told unchanged by its stat data: git hashes its file again on every status and diff.
// Git writes the refreshed index back at the user's next status, but the background reads never write
// (they take no optional lock), so each of them would pay for the hashing again.
namespace RacilyCleanIndex {

// Refreshes the index of the working tree `folder` (whose git directory is `gitDirectory`) when it is
// racily clean, with a short `git update-index --refresh`, so later reads are cheap. Once a folder's index
// is found or made fresh, later calls for it this session do nothing. Nothing is written while another git
// holds index.lock, nor in the second the entries were written (the index would stay racily clean): the
// next call looks again. Blocks; never throws.
void refreshOnce(const GitCLIExecutor& cli, const QString& folder, const QString& gitDirectory);

}  // namespace RacilyCleanIndex

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Asks the person where to save a file the application is about to write. The store talks to this
// interface only; the view layer supplies the desktop's save dialog, and tests a recorder.
class SaveFileChooser {
public:
    struct Request {
        QString proposedFileName;
        // Name filters as the desktop's save dialog shows them ("Plain text (*.patch *.txt)"); empty: any file.
        QStringList nameFilters{};
    };

    virtual ~SaveFileChooser() = default;
    // The absolute path chosen, or none when the person cancelled.
    virtual std::optional<QString> chooseSaveLocation(const Request& request) = 0;
};

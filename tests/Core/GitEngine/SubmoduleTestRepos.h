#pragma once

// Repositories with submodules added from a local bare repository. Git refuses the "file" transport for
// submodules unless configured; the tests allow it for their own process, as a user would in their
// configuration, never through the code under test.

#include "support/TempRepo.h"

#include <QtGlobal>

class FileTransportAllowed {
public:
    FileTransportAllowed() {
        qputenv("GIT_CONFIG_COUNT", "1");
        qputenv("GIT_CONFIG_KEY_0", "protocol.file.allow");
        qputenv("GIT_CONFIG_VALUE_0", "always");
    }
    ~FileTransportAllowed() {
        qunsetenv("GIT_CONFIG_COUNT");
        qunsetenv("GIT_CONFIG_KEY_0");
        qunsetenv("GIT_CONFIG_VALUE_0");
    }
    FileTransportAllowed(const FileTransportAllowed&) = delete;
    FileTransportAllowed& operator=(const FileTransportAllowed&) = delete;
};

// A bare repository with one commit, to be added as a submodule.
struct SubmoduleUpstream {
    SubmoduleUpstream() {
        TempRepo seed;
        seed.commitFile("lib.txt", "library\n", "Library");
        seed.git({"push", bare.path(), "main"});
    }
    TempRepo bare{TempRepo::Kind::bare};
};

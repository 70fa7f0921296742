#pragma once

#include <QString>

// Process-wide isolation of the tests from the machine and its user: a temporary HOME with a fixed git
// identity and configuration, no system git configuration, none of git's inherited repository variables,
// and only the font faces the test command installs. Called once, first thing in main().
namespace TestEnvironment {
void isolate();
// The temporary home folder that isolate() set up.
QString homeDirectory();
}

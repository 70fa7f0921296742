#pragma once

#include <QString>

// A title as a menu item's text: "&" marks a mnemonic in menu texts, so a title that holds one (a branch
// "fix&test", a folder "R&D") has it doubled to show the character itself. A title longer than any screen
// shows is cut there and ends with "…".
QString menuText(QString title);

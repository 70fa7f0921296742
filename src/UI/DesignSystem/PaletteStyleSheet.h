#pragma once

class QString;
class QWidget;

// Gives `widget` the style sheet `styleSheet`, and gives it again whenever the application's palette changes.
// A style sheet resolves the widget's palette once, when it polishes the widget, and that palette no longer
// follows the application's: without this, a widget built in one appearance keeps its text colours (and
// every `palette(...)` the sheet names) in the other.
void setPaletteFollowingStyleSheet(QWidget& widget, const QString& styleSheet);

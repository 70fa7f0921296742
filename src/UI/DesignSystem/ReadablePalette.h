#pragma once

#include <QPalette>

class QApplication;

// The desktop's palette as the application paints with it. A desktop palette can fall short of what its
// texts need: dark palettes often give disabled controls the enabled text colour (a disabled button then
// looks enabled), or a placeholder colour too faint to read (labels drawn in it vanish). Here every text
// role reaches TextContrast::targetForText on the backgrounds it is drawn on (so its anti-aliased glyphs
// read at the minimum), and disabled texts stay visibly fainter than enabled ones; roles that already do
// keep the desktop's colour.
namespace ReadablePalette {

// The text roles and the backgrounds each is drawn on, for the enabled groups (Active, Inactive). Where
// `fillGivesWay`, the background is a fill behind that text alone (a selection) and is what moves: the
// selected text keeps the desktop's colour, as a prominent button's title does.
struct TextOnBackground {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
    bool fillGivesWay = false;
};
inline constexpr TextOnBackground textRoles[] = {
    {QPalette::WindowText, QPalette::Window},
    {QPalette::Text, QPalette::Base},
    {QPalette::Text, QPalette::AlternateBase},
    {QPalette::ButtonText, QPalette::Button},
    {QPalette::PlaceholderText, QPalette::Base},
    {QPalette::PlaceholderText, QPalette::Window},
    {QPalette::ToolTipText, QPalette::ToolTipBase},
    {QPalette::Link, QPalette::Base},
    {QPalette::Link, QPalette::Window},
    {QPalette::HighlightedText, QPalette::Highlight, true},
};

// The roles a disabled control is drawn in, each on its background.
inline constexpr TextOnBackground disabledTextRoles[] = {
    {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base}, {QPalette::ButtonText, QPalette::Button}};

// How far, as a contrast ratio, a disabled text must stand from the enabled text to be seen as disabled.
constexpr double disabledDistance = 2.0;

QPalette repaired(const QPalette& desktop);

// Makes the application palette the repaired desktop palette, now and whenever the desktop's changes.
void install(QApplication& application);

}  // namespace ReadablePalette

#pragma once

#include <QtGlobal>

// The spacing of the library's repository list, grid and folder sections, in logical pixels.
namespace LibraryContentSpacing {

inline constexpr qreal listPadding = 16;         // flat list and section list
inline constexpr qreal rowSpacing = 6;
inline constexpr qreal gridPadding = 20;
inline constexpr qreal gridSpacing = 14;         // between columns and between lines of the flat grid
inline constexpr qreal betweenSections = 14;
inline constexpr qreal belowSectionHeader = 6;
inline constexpr qreal sectionRowSpacing = 5;
inline constexpr qreal sectionCardSpacing = 12;  // between columns and lines inside a section
inline constexpr qreal sectionBodyIndent = 18;
inline constexpr qreal cardMinimumWidth = 290;
inline constexpr qreal cardMaximumWidth = 380;

inline constexpr qreal rowHeight = 56;
inline constexpr qreal sectionHeaderHeight = 30;
inline constexpr qreal cardHeight = 101;         // without a commit subject
inline constexpr qreal cardSubjectHeight = 42;   // the subject's frame and the spacing under it

}

/*
 * Asks for the palette anew on each call and caches nothing.
 */
#include "Core/Platform/AccentColor.h"

#include <QGuiApplication>
#include <QPalette>

QColor systemAccentColor() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

/*
 * Writes three screen geometries as JSON into a temporary folder and gives Qt's offscreen platform
 * the path to that file. The constructor writes it and platform() names it; that value must be in
 * the environment before the QApplication is constructed, since the platform plugin loads then.
 * Once the application runs, smallScreens() finds two of the screens again by their geometry.
 */
#include "support/TestScreens.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

#include <algorithm>

namespace TestScreens {

namespace {

QString configurationPath(const QTemporaryDir& folder) { return folder.filePath(QStringLiteral("screens.json")); }

// Equal logical and base dpi and a dpr of 1 ask for no scaling, so a screen can report the very
// rectangle written here, which smallScreens() compares.
QJsonObject screen(const QString& name, const QRect& geometry) {
    return {{"name", name},
            {"x", geometry.x()},
            {"y", geometry.y()},
            {"width", geometry.width()},
            {"height", geometry.height()},
            {"logicalDpi", 96},
            {"logicalBaseDpi", 96},
            {"dpr", 1}};
}

}  // namespace

Desktop::Desktop() {
    const QJsonObject configuration{
        {"screens", QJsonArray{screen("desktop", desktopGeometry), screen("laptop", laptopGeometry),
                               screen("smallest", smallestGeometry)}}};
    QFile file(configurationPath(m_folder));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(configuration).toJson()) < 0)
        qFatal("cannot write the offscreen screens' configuration");
}

QByteArray Desktop::platform() const { return "offscreen:configfile=" + configurationPath(m_folder).toUtf8(); }

// A missing screen is a non-fatal failure, so the list can hold fewer than two; the laptop comes
// first when present.
QList<QScreen*> smallScreens() {
    QList<QScreen*> found;
    for (const QRect& geometry : {laptopGeometry, smallestGeometry}) {
        const QList<QScreen*> all = QGuiApplication::screens();
        const auto screen = std::find_if(all.begin(), all.end(), [&](const QScreen* s) { return s->geometry() == geometry; });
        if (screen == all.end())
            ADD_FAILURE() << "no offscreen screen of " << geometry.width() << "x" << geometry.height();
        else
            found << *screen;
    }
    return found;
}

std::string sizeName(const QScreen& screen) {
    const QSize size = screen.availableGeometry().size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString();
}

}  // namespace TestScreens

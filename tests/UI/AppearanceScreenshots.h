#pragma once

#include "UI/AppearancePalettes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

// The light or the dark appearance in force while it lives: the application palette is that appearance's,
// as the application installs it, and the one before is back afterwards.
class AppearanceInForce {
public:
    explicit AppearanceInForce(bool dark) : m_previous(QApplication::palette()) {
        QApplication::setPalette(dark ? AppearancePalettes::dark() : AppearancePalettes::light());
    }
    ~AppearanceInForce() { QApplication::setPalette(m_previous); }
    AppearanceInForce(const AppearanceInForce&) = delete;
    AppearanceInForce& operator=(const AppearanceInForce&) = delete;

private:
    QPalette m_previous;
};

// Runs `shoot` once in the light and once in the dark appearance (AppearanceInForce); `suffix` ("-light",
// "-dark") tells the saved images apart.
inline void inEachAppearance(const std::function<void(const QString& suffix)>& shoot) {
    for (const bool dark : {false, true}) {
        const AppearanceInForce appearance(dark);
        shoot(dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
    }
}

// A screenshot test run once in the light and once in the dark appearance: the application palette is that
// appearance's for the test, and `suffix()` ("-light", "-dark") tells the saved images apart. Instantiate
// with testing::Bool() (true: dark).
class AppearanceScreenshots : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { m_appearance.emplace(GetParam()); }
    void TearDown() override { m_appearance.reset(); }
    QString suffix() const { return GetParam() ? QStringLiteral("-dark") : QStringLiteral("-light"); }

private:
    std::optional<AppearanceInForce> m_appearance;
};

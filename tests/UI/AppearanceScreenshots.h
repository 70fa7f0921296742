#pragma once

#include "UI/AppearancePalettes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QString>

// A screenshot test run once in the light and once in the dark appearance: the application palette is that
// appearance's for the test, and `suffix()` ("-light", "-dark") tells the saved images apart. Instantiate
// with testing::Bool() (true: dark).
class AppearanceScreenshots : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_previous = QApplication::palette();
        QApplication::setPalette(GetParam() ? AppearancePalettes::dark() : AppearancePalettes::light());
    }
    void TearDown() override { QApplication::setPalette(m_previous); }
    QString suffix() const { return GetParam() ? QStringLiteral("-dark") : QStringLiteral("-light"); }

private:
    QPalette m_previous;
};

#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QList>
#include <QWidget>

// The tracked files by language: a 10-point proportion bar of one rounded segment per language (at least 4
// wide), over a legend grid of as many 125-point columns as fit, each item a colour dot, the language and
// its share in whole percent.
class FileCompositionView final : public QWidget {
public:
    explicit FileCompositionView(QList<LanguageStat> languages, QWidget* parent = nullptr);

    // `fileCount` of `total` (raised to 1) in percent, halves rounded away from zero: "13%" for 1 of 8.
    static QString shareText(int fileCount, int total);
    // Columns of the legend at `width`.
    static int legendColumns(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {500, heightForWidth(500)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int total() const;

    QList<LanguageStat> m_languages;
};

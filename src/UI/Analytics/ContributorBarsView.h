#pragma once

#include "Core/Models/AnalyticsCIModels.h"

#include <QList>
#include <QWidget>

// The top contributors, one painted row each: name over e-mail in a 210-point column, a cobalt bar scaled
// to the first (largest) contributor's commits and at least 6 wide, the commit count, and the added and
// deleted lines in green and red.
class ContributorBarsView final : public QWidget {
public:
    static constexpr int rowHeight = 36;

    explicit ContributorBarsView(QList<ContributorStat> contributors, QWidget* parent = nullptr);

    // The bar's width in an area `areaWidth` wide for `commitCount` of `maxCommits` (raised to 1).
    static qreal barWidth(qreal areaWidth, int commitCount, int maxCommits);

    QSize sizeHint() const override { return {600, minimumSizeHint().height()}; }
    QSize minimumSizeHint() const override { return {420, int(m_contributors.size()) * rowHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ContributorStat> m_contributors;
};

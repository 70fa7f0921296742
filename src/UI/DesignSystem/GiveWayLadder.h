#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// Lets a header or toolbar give way, step by step in a set order, when its row is narrower than what it
// holds needs: each step makes the row narrower (shorter labels, symbols only, an overflow menu). The
// fewest steps that make the row fit are taken, and taken back as soon as it is wide enough again. The
// row asks its parent for the width it needs with every step taken, so no parent ever squeezes it into
// widgets drawn over each other or texts cut short.
class GiveWayLadder final : public QObject {
public:
    // Takes (true) or takes back (false) one step.
    using Step = std::function<void(bool taken)>;

    GiveWayLadder(QWidget& row, QList<Step> steps);

    // Measures every form of the row anew and takes the steps its width needs; call it after the row's
    // contents changed.
    void refit();
    // How many steps are taken now.
    int takenSteps() const { return m_taken; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int neededWidth() const;
    void take(int count);
    void fit(bool mayMeasureAgain = true);

    QWidget& m_row;
    QList<Step> m_steps;
    QList<int> m_neededWidths;  // by the number of steps taken
    int m_taken = 0;
    bool m_measuring = false;
};

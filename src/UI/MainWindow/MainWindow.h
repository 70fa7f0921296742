#pragma once

#include <QMainWindow>

// The application's one main window. Its default size is the size the window opens at on every
// launch after the first; the minimum keeps the split view usable.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumWindowSize{1040, 650};

    explicit MainWindow(QWidget* parent = nullptr);
};

#pragma once

#include <QWidget>

// The small fixed-size About window around KelvoAboutView: titled "About KelvoGit", with only a close
// button, and movable by its background. Closing it only hides it.
class AboutWindow final : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

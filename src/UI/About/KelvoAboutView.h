#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// The About window's content, 340 × 276: the application icon, the name with its release-channel badge,
// the version and build, a link to the maker's web site and the copyright line, centred one under another.
class KelvoAboutView final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedViewSize{340, 276};

    explicit KelvoAboutView(QWidget* parent = nullptr);

    // "Version 0.1.0-beta (1)"; the "-beta" is fixed text, whatever the release channel.
    static QString versionString(const QString& shortVersion, const QString& buildNumber);
    // Whether `address` parses as a whole URL; the link is shown only then.
    static bool isWebsiteAddress(const QString& address);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyColors();

    QLabel* m_version = nullptr;
    QFrame* m_divider = nullptr;
    QLabel* m_copyright = nullptr;
};

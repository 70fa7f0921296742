#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// The grouped form of the settings tabs: sections of rows on rounded panels, each with an optional header
// above it; a row holds a label at its leading edge and its control at the trailing edge. Hairlines
// separate the visible rows of a panel, so a row can be hidden without leaving a double line.
class SettingsForm final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // Starts a new panel; its header shows `title` unless that is empty.
    void addSection(const QString& title = {});
    // A row of the current panel: `label` leading, `control` trailing, and `note` (when given) in small
    // secondary text under the label. Returns the row, to hide it whole.
    QWidget* addRow(const QString& label, QWidget* control, const QString& note = {});
    // A row whose `field` takes the width its label leaves (text fields that hold long values). The field
    // rows of one section start their fields at one edge, after the widest of their labels.
    QWidget* addFieldRow(const QString& label, QWidget* field);
    // A row whose `content` spans the panel's width.
    QWidget* addWideRow(QWidget* content);
    // The text of a labelled row's label, to change it later (a slider's value in its label).
    static void setRowLabel(QWidget* row, const QString& label);

    // `content` (a form, or any tab) in a frameless scroll area that scrolls vertically only, for a tab that
    // may be taller than the window.
    static QScrollArea* scrolling(QWidget* content, QWidget* parent);

private:
    QWidget* labelledRow(const QString& label, QWidget* control, const QString& note, bool controlFills);
    QWidget* addRowWidget(QWidget* row);

    QVBoxLayout* m_column = nullptr;
    QWidget* m_panel = nullptr;
    QList<QLabel*> m_fieldLabels;  // of the current section
};

#pragma once

#include <QWidget>

class EditableTextEditor;

// The multi-line text field of the review composer and verdict popover: plain text at 12 points in a
// rounded box (corner radius 6) outlined by a hairline.
class ReviewTextEditor final : public QWidget {
public:
    ReviewTextEditor(const char* objectName, QWidget* parent);

    EditableTextEditor* editor() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditableTextEditor* m_editor;
};

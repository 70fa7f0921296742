#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <QFrame>
#include <QList>

class CompactButton;
class EditableTextEditor;

// "Submit Code Review": the review body and one button per verdict, in a popup under "Finish Review".
// Clicking outside closes it and keeps the body; a verdict button empties the body, closes the popup and
// asks for the submission with the body as typed.
class ReviewVerdictPopover final : public QFrame {
    Q_OBJECT
public:
    explicit ReviewVerdictPopover(QWidget* parent = nullptr);

    // Opens below `anchor`, its trailing edge under the anchor's, kept on the anchor's screen.
    void popUpBelow(QWidget* anchor);
    QString reviewBodyDraft() const;
    void setReviewBodyDraft(const QString& body);
    void setSubmitting(bool isSubmitting);
    CompactButton* verdictButton(PRReviewVerdict verdict) const;

signals:
    void submitRequested(PRReviewVerdict verdict, const QString& body);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditableTextEditor* m_body;
    QList<CompactButton*> m_verdictButtons;
};

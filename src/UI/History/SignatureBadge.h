#pragma once

#include "Core/Models/CommitModels.h"

#include <QWidget>

// A signed commit's verdict as a tinted capsule: the seal for a valid signature, the shield otherwise,
// and the status's label. Its tooltip adds who signed, when git knows.
class SignatureBadge final : public QWidget {
    Q_OBJECT
public:
    explicit SignatureBadge(QWidget* parent = nullptr);

    void setCommit(const Commit& commit);
    QString text() const { return label(m_status); }
    QSize sizeHint() const override;

    // The label alone without a signer, else the label, " — Signed by " and the signer.
    static QString tooltip(CommitSignatureStatus status, const QString& signer);
    static QColor color(CommitSignatureStatus status, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommitSignatureStatus m_status = CommitSignatureStatus::none;
};

#pragma once

#include "Core/Models/ReviewStackModels.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// Chooses the rich preview for a file's kind (Markdown, JSON, YAML, CSV or TSV) and hands it the file's whole
// old and new texts. A new kind gets a new preview, with its filters and toggles off.
class RichDiffPreviewView final : public QWidget {
    Q_OBJECT
public:
    explicit RichDiffPreviewView(QWidget* parent = nullptr);

    void setContent(const RichDiffKind& kind, const QString& beforeText, const QString& afterText);
    QWidget* preview() const { return m_preview; }

private:
    QVBoxLayout* m_layout;
    std::optional<RichDiffKind> m_kind;
    QWidget* m_preview = nullptr;
};

#pragma once

// A history row whose edges a test gives outright, where a laid-out history derives them.

#include "Core/Models/CommitModels.h"

#include <memory>

class DrawnGraphRow final : public CommitGraph {
public:
    explicit DrawnGraphRow(RowEdges edges) : m_edges(std::move(edges)) {}
    RowEdges edgesOf(int) const override { return m_edges; }

private:
    RowEdges m_edges;
};

// `layout` with these edges, its dot unchanged.
inline void drawEdges(CommitGraphLayout& layout, QList<GraphEdge> top, QList<GraphEdge> bottom = {}) {
    layout.graph = std::make_shared<DrawnGraphRow>(RowEdges{.top = std::move(top), .bottom = std::move(bottom)});
    layout.row = 0;
}

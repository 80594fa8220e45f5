/*
 * Passes the view's tool calls straight to a ChartTools object and returns its answers unchanged,
 * so the view learns whether the tool took the message. The view goes along as an argument, which
 * is why the binding need not remember one. It holds no state beyond the reference to the tools.
 */
#pragma once
// The view's tool services answered by the document's editing tools.
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/view/lacewyn40_view.h>
#include <lacewyn/view/view_services.h>

namespace lacewyn {

class ChartToolBinding : public ViewTools {
public:
    explicit ChartToolBinding(ChartTools &tools) : m_tools(tools) {}

    bool OnToolButtonDown(unsigned flags, QPoint point, CLacewyn40View &view) override {
        return m_tools.OnToolButtonDown(flags, point, view);
    }
    bool OnToolButtonUp(unsigned flags, QPoint point, CLacewyn40View &view) override {
        return m_tools.OnToolButtonUp(flags, point, view);
    }
    bool OnToolDoubleClick(unsigned flags, QPoint point, CLacewyn40View &view) override {
        return m_tools.OnToolDoubleClick(flags, point, view);
    }
    bool OnToolMouseMove(unsigned flags, QPoint point, CLacewyn40View &view) override {
        return m_tools.OnToolMouseMove(flags, point, view);
    }
    bool OnToolRightButtonDown(unsigned flags, QPoint point, CLacewyn40View &view) override {
        return m_tools.OnToolRightButtonDown(flags, point, view);
    }
    bool OnToolRightButtonUp(unsigned flags, QPoint point, CLacewyn40View &view) override {
        return m_tools.OnToolRightButtonUp(flags, point, view);
    }
    bool OnToolSetCursor(CLacewyn40View &view) override { return m_tools.OnToolSetCursor(view); }

private:
    // Not owned: the ChartTools object must outlive this binding, and the reference cannot be
    // pointed at another one later.
    ChartTools &m_tools;
};

} // namespace lacewyn

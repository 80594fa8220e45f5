#pragma once
// Grid and guide settings of a context, the grid's coarsening for a scale, and their drawing
// over a rendered rectangle in window pixels.
#include <QRect>
#include <platform/win32/records.h>
#include <vector>

class QPainter;

namespace kvblit {

struct GridSettings {
    bool shown = false;
    DWORD colour = 0;
    int style = 1;
    float stepX = 100.0f;
    float stepY = 100.0f;
    int subdivision = 10;
    POINT offset{0, 0};
    int minimumSpacing = 5;
};

// Steps and subdivision for one scale (work-area pixels per window pixel).
struct GridPlan {
    float stepX = 0;
    float stepY = 0;
    int subdivision = 0;
    // False when a step or the subdivision is zero, negative or not finite: no grid.
    bool usable = false;
};

float CoarsenStep(float step, double scale, int minimumSpacing, int limit);
int ReduceSubdivision(int subdivision, float stepY, float stepX, double scale, int minimumSpacing);
GridPlan PlanGrid(const GridSettings &grid, double scale, int width, int height);

struct Guides {
    bool shown = false;
    DWORD colour = 0;
    int style = 0;
    // Positions in 1/32 work-area pixel, ascending: from the top edge (horizontal guides) and
    // from the left edge (vertical guides).
    std::vector<int> horizontal;
    std::vector<int> vertical;

    int Add(int position, bool horizontalGuide);
    void Remove(int position, bool horizontalGuide);
};

// How work-area positions land in the window.
struct GridGeometry {
    QRect imageRect; // window
    double scale = 1.0;
    int waWidth = 0;
    int waHeight = 0;
};

// Draws the grid (when shown and usable) and the guides (when shown) over area (window pixels).
void DrawGridAndGuides(QPainter &painter, const GridSettings &grid, const GridPlan &plan,
                       const Guides &guides, const GridGeometry &geometry, const QRect &area);
// Draws the guides across area, leaving out where they cross excluded.
void DrawGuidesExcluding(QPainter &painter, const Guides &guides, const GridGeometry &geometry,
                         const QRect &area, const QRect &excluded);

} // namespace kvblit

#pragma once
#include <vector>

namespace Tovu {

// A corner of a polygon on the ground plane: the world's x and z, in double
// precision so that cutting a shape over and over loses nothing visible.
struct ClipPoint {
    ClipPoint() = default;
    ClipPoint(double x_, double z_) : x(x_), z(z_) {}
    double x = 0;
    double z = 0;
};

// One closed outline, corners in order, the last joined to the first.
using ClipContour = std::vector<ClipPoint>;

// Corners of a clipped outline closer than this on both axes are merged.
constexpr double kClipPointTolerance = 5e-5;
// Clipped outlines of less area than this (square world units) count as
// empty: a sliver a thousandth of a unit across covers no pixel at any
// distance the floor is seen from and would only make degenerate triangles.
constexpr double kClipMinArea = 1e-6;

// The shoelace sum over (x, z): positive when the outline turns from +x
// towards +z (counter-clockwise with x to the right and z up), negative the
// other way round, 0 for fewer than three corners. Laid on a floor, an
// outline of negative area runs counter-clockwise seen from above (+y).
double SignedArea(const ClipContour& contour);

// The intersection of the subject with the convex clip outline (either
// winding), cut edge by edge against the clip's sides. A convex subject
// gives a convex result in the subject's winding; a subject wholly inside
// comes back as it is, first corner first. Corners closer than
// kClipPointTolerance are merged. False, with the result empty, when the
// two do not overlap, when either has fewer than three corners or no area,
// or when what is left has fewer than three corners or less area than
// kClipMinArea. Corners that are not numbers are never inside.
bool ClipConvex(const ClipContour& subject, const ClipContour& clip, ClipContour& result);
// The same, cutting in scratch besides result: callers that clip often keep
// both lists, whose storage then serves every call. The subject and the
// clip must not be either list.
bool ClipConvex(const ClipContour& subject, const ClipContour& clip, ClipContour& result, ClipContour& scratch);

}

#include "foundation/math/ConvexClip.h"

#include <cmath>
#include <cstddef>

namespace Tovu {

namespace {

// Which side of the line from a to b the point lies on, scaled by the
// line's length: positive to the left (turning from +x towards +z).
double Side(const ClipPoint& a, const ClipPoint& b, const ClipPoint& p)
{
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}

bool IsNear(const ClipPoint& a, const ClipPoint& b)
{
    return std::fabs(a.x - b.x) < kClipPointTolerance && std::fabs(a.z - b.z) < kClipPointTolerance;
}

// Keeps in kept the part of the outline on the inside of the line from a to
// b; inside is the left when sign is 1, the right when it is -1. A corner on
// the line stays, and a crossing point is added only where the outline goes
// strictly from one side to the other, so a corner on the line is never
// repeated by its own crossing.
void ClipByLine(const ClipContour& outline, const ClipPoint& a, const ClipPoint& b, double sign, ClipContour& kept)
{
    kept.clear();
    const std::size_t count = outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ClipPoint& p = outline[i];
        const ClipPoint& q = outline[(i + 1) % count];
        const double dp = sign * Side(a, b, p);
        const double dq = sign * Side(a, b, q);
        if (dp >= 0)
            kept.push_back(p);
        if ((dp > 0 && dq < 0) || (dp < 0 && dq > 0)) {
            const double t = dp / (dp - dq);
            kept.emplace_back(p.x + t * (q.x - p.x), p.z + t * (q.z - p.z));
        }
    }
}

// Drops each corner that nearly repeats the one kept before it, the last
// one compared with the first too. In place.
void MergeNearCorners(ClipContour& outline)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (kept == 0 || !IsNear(outline[kept - 1], outline[i]))
            outline[kept++] = outline[i];
    }
    outline.resize(kept);
    while (outline.size() > 1 && IsNear(outline.back(), outline.front()))
        outline.pop_back();
}

}

double SignedArea(const ClipContour& contour)
{
    const std::size_t count = contour.size();
    if (count < 3)
        return 0;
    double twice = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ClipPoint& p = contour[i];
        const ClipPoint& q = contour[(i + 1) % count];
        twice += p.x * q.z - q.x * p.z;
    }
    return twice / 2;
}

bool ClipConvex(const ClipContour& subject, const ClipContour& clip, ClipContour& result)
{
    ClipContour scratch;
    return ClipConvex(subject, clip, result, scratch);
}

bool ClipConvex(const ClipContour& subject, const ClipContour& clip, ClipContour& result, ClipContour& scratch)
{
    result.clear();
    const double clipArea = SignedArea(clip);
    // Written so that an area that is not a number counts as none.
    if (subject.size() < 3 || !(std::fabs(clipArea) > 0))
        return false;
    const double sign = clipArea > 0 ? 1 : -1;
    // Cut back and forth between the two lists; the outline ends in result.
    result.assign(subject.begin(), subject.end());
    for (std::size_t i = 0; i < clip.size() && !result.empty(); ++i) {
        ClipByLine(result, clip[i], clip[(i + 1) % clip.size()], sign, scratch);
        result.swap(scratch);
    }
    MergeNearCorners(result);
    if (result.size() < 3 || !(std::fabs(SignedArea(result)) >= kClipMinArea)) {
        result.clear();
        return false;
    }
    return true;
}

}

/*
 * Loads a list of timed placements and moves an orientation along them. Each update advances the
 * time, finds the segment that holds it, and blends between the segment's two ends, with the point
 * on either side shaping the curve.
 */
#include "scene/motion/FunctionCtrlPoints.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

namespace {

constexpr int kMinPoints = 4;

}

bool FunctionCtrlPoints::Load(File& file)
{
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of control points.");
        return false;
    }
    if (count < kMinPoints) {
        file.ReportError("Required at least four control points.");
        return false;
    }
    // A bad count returns before this and keeps the earlier path, while a failure further on
    // leaves just the points read so far.
    m_points.clear();
    // Points are added as they are read, so a damaged count cannot reserve
    // more than the file holds.
    for (int i = 0; i < count; ++i) {
        ControlPoint point;
        if (!file.GetFloat(point.time)) {
            file.ReportError("Expected control point time value.");
            return false;
        }
        // A first time other than 0 is reported but does not fail the load.
        if (i == 0 && point.time != 0.0f) {
            file.ReportError("Warning: first control point time should be 0.");
            point.time = 0.0f;
        }
        if (!point.orientation.Load(file)) {
            file.ReportError("Failed to load orientation for control point.");
            return false;
        }
        m_points.push_back(point);
    }
    return true;
}

void FunctionCtrlPoints::Recalc(Orientation& orientation)
{
    m_time += Singleton<SingleEngine>::Instance()->GetDeltaTime();
    const int n = int(m_points.size());
    if (n < kMinPoints)
        return;
    // j is the end of the current segment. Keeping it between 2 and n - 2 means j - 2 and j + 1
    // exist; with four points only the segment from 1 to 2 is travelled.
    int j = 2;
    while (j <= n - 2 && !(m_points[j].time > m_time))
        ++j;
    if (j > n - 2) {
        // The orientation keeps its last value for this one update.
        m_time = 0.0f;
        return;
    }
    const ControlPoint& p1 = m_points[j - 1];
    const ControlPoint& p2 = m_points[j];
    const float span = p2.time - p1.time;
    // Times 1 and 3 at time 1.5 give 0.25. Before the second point's time x is negative, and the
    // orientation is left alone until then.
    const float x = (m_time - p1.time) / span;
    // Also refuses a NaN from points that share a time.
    if (!(x >= 0.0f))
        return;

    const Orientation& a = p1.orientation;
    const Orientation& b = p2.orientation;
    // Angles blend as plain numbers, not the shorter way round: halfway from 350 to 10 is 180.
    orientation.SetXRot(a.GetXRot() + (b.GetXRot() - a.GetXRot()) * x);
    orientation.SetYRot(a.GetYRot() + (b.GetYRot() - a.GetYRot()) * x);
    orientation.SetZRot(a.GetZRot() + (b.GetZRot() - a.GetZRot()) * x);

    const VertexBase v0 = m_points[j - 2].orientation.GetVertex();
    const VertexBase v1 = a.GetVertex();
    const VertexBase v2 = b.GetVertex();
    const VertexBase v3 = m_points[j + 1].orientation.GetVertex();
    // The half weights the first chord only, unlike a Catmull-Rom tangent.
    const VertexBase t1 = (v1 - v0) * 0.5f + (v2 - v1);
    const VertexBase t2 = (v2 - v1) * 0.5f + (v3 - v2);
    const float x2 = x * x;
    const float x3 = x2 * x;
    // At x = 0 only v1 has weight and at x = 1 only v2, so segments meet at their points.
    orientation.SetVertex(v1 * (2 * x3 - 3 * x2 + 1) + t1 * (x3 - 2 * x2 + x) + t2 * (x3 - x2) +
        v2 * (-2 * x3 + 3 * x2));
}

}

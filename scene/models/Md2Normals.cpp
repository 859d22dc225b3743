/*
 * Builds a fixed table of unit normals once and answers lookups by index from it. The table starts
 * from the twelve corners of an icosahedron, finds its faces by edge length, and splits them twice
 * while one shared list of directions grows. The position in that list is the index callers use,
 * so the order of corners, faces and midpoints is part of the result and must not change.
 */
#include "scene/models/Md2Normals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace Tovu {

namespace {

using Direction = std::array<double, 3>;
using Triangle = std::array<int, 3>;

// Needs a non-zero vector, as a zero length would give NaN. The callers keep to this: they pass
// icosahedron corners or the sum of two neighbouring directions, which never cancel out.
Direction Normalised(const Direction& d)
{
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {d[0] / length, d[1] / length, d[2] / length};
}

double DistanceSquared(const Direction& a, const Direction& b)
{
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis)
        sum += (a[axis] - b[axis]) * (a[axis] - b[axis]);
    return sum;
}

// Splits every triangle into four, appending each edge's midpoint (on the
// unit sphere) to the directions when it is first met.
std::vector<Triangle> Split(const std::vector<Triangle>& triangles, std::vector<Direction>& directions)
{
    std::map<std::pair<int, int>, int> midpoints;
    auto midpoint = [&](int a, int b) {
        // Neighbouring triangles can walk their shared edge in opposite directions, so the sorted
        // pair lets (5, 2) find the midpoint stored for (2, 5).
        const std::pair<int, int> key(std::min(a, b), std::max(a, b));
        const auto found = midpoints.find(key);
        if (found != midpoints.end())
            return found->second;
        const Direction& p = directions[size_t(a)];
        const Direction& q = directions[size_t(b)];
        // p and q refer into directions, which push_back may reallocate; the new point is computed
        // before that and neither is used after it.
        directions.push_back(Normalised({p[0] + q[0], p[1] + q[1], p[2] + q[2]}));
        const int index = static_cast<int>(directions.size()) - 1;
        midpoints.emplace(key, index);
        return index;
    };
    std::vector<Triangle> result;
    for (const Triangle& t : triangles) {
        const int ab = midpoint(t[0], t[1]);
        const int bc = midpoint(t[1], t[2]);
        const int ca = midpoint(t[2], t[0]);
        result.push_back({t[0], ab, ca});
        result.push_back({ab, t[1], bc});
        result.push_back({ca, bc, t[2]});
        result.push_back({ab, bc, ca});
    }
    return result;
}

struct NormalTable {
    float normals[kMd2NormalCount][3];

    NormalTable()
    {
        const double g = (1.0 + std::sqrt(5.0)) / 2.0;
        std::vector<Direction> corners;
        for (double a : {1.0, -1.0})
            for (double b : {g, -g})
                corners.push_back({0, a, b});
        for (double a : {1.0, -1.0})
            for (double b : {g, -g})
                corners.push_back({a, b, 0});
        for (double a : {g, -g})
            for (double b : {1.0, -1.0})
                corners.push_back({a, 0, b});

        // The icosahedron's faces: the triples whose corners all lie one
        // edge (length 2) apart.
        std::vector<Triangle> faces;
        auto isEdge = [&](int i, int j) {
            // Neighbouring corners are 4 apart when squared: (0, 1, g) and (1, g, 0) give 1 + (g -
            // 1)^2 + g^2 = 4. The next distance squared is about 10.5, so the tolerance only
            // absorbs rounding.
            return std::fabs(DistanceSquared(corners[size_t(i)], corners[size_t(j)]) - 4.0) < 1e-9;
        };
        for (int i = 0; i < 12; ++i)
            for (int j = i + 1; j < 12; ++j)
                for (int k = j + 1; k < 12; ++k)
                    if (isEdge(i, j) && isEdge(j, k) && isEdge(i, k))
                        faces.push_back({i, j, k});

        std::vector<Direction> directions;
        for (const Direction& c : corners)
            directions.push_back(Normalised(c));
        // Only the growth of directions matters here, so the last triangles are dropped. The list
        // goes from 12 to 42 to 162 entries, just what the copy below reads.
        Split(Split(faces, directions), directions);

        for (int i = 0; i < kMd2NormalCount; ++i)
            for (int axis = 0; axis < 3; ++axis)
                normals[i][axis] = static_cast<float>(directions[size_t(i)][size_t(axis)]);
    }
};

}

void GetMd2Normal(int index, float out[3])
{
    // Built on the first call and only read afterwards.
    static const NormalTable s_table;
    if (index < 0 || index >= kMd2NormalCount) {
        out[0] = 0.0f;
        out[1] = 0.0f;
        out[2] = 1.0f;
        return;
    }
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = s_table.normals[index][axis];
}

}

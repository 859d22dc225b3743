/*
 * Times four queries of a HeightWallSet against one fixed synthetic scene. Scene builds the set on
 * first use and keeps it for the whole run, with floors, walls and query points all placed by the
 * same Ground function. Each benchmark fetches the scene and 1,024 points before its timed loop,
 * then makes one query per pass, cycling through the points. The random seeds are fixed, so
 * repeated runs of a build get the same input.
 */
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace Tovu {
namespace {

constexpr int kGrid = 50;          // 50 x 50 cells, two floor triangles each
constexpr float kCell = 2;         // world units per cell
constexpr int kWalls = 5000;       // upright triangles scattered over the ground

float Ground(float x, float z)
{
    return std::sin(x * 0.1f) * 2 + std::cos(z * 0.13f) * 1.5f;
}

WallPoly Triangle(const VertexBase& p0, const VertexBase& p1, const VertexBase& p2)
{
    WallPoly poly;
    poly.SetVertex(p0, 0);
    poly.SetVertex(p1, 1);
    poly.SetVertex(p2, 2);
    return poly;
}

// 5,000 floors of a rolling terrain and 5,000 walls: 10,000 polygons.
const HeightWallSet& Scene()
{
    static const HeightWallSet set = [] {
        HeightWallSet s;
        auto at = [](int i, int j) {
            float x = i * kCell;
            float z = j * kCell;
            return VertexBase(x, Ground(x, z), z);
        };
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                // Each cell is split along the diagonal from (i, j + 1) to (i + 1, j). Both
                // triangles list their corners in the same turning sense, so (p1 - p0) x (p2 - p0)
                // points up for each; swapping two corners would turn it down.
                s.AddPoly(Triangle(at(i, j), at(i, j + 1), at(i + 1, j)));
                s.AddPoly(Triangle(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)));
            }
        }
        std::mt19937 random(99);
        std::uniform_real_distribution<float> place(0, kGrid * kCell);
        std::uniform_real_distribution<float> turn(0, 6.2831853f);
        for (int n = 0; n < kWalls; ++n) {
            float x = place(random);
            float z = place(random);
            float a = turn(random);
            // Half of the base: the wall is 1.5 wide, centred on (x, z), and 2 high. With a = 0
            // its base runs from x - 0.75 to x + 0.75 at constant z.
            float dx = std::cos(a) * 0.75f;
            float dz = std::sin(a) * 0.75f;
            float y = Ground(x, z);
            s.AddPoly(Triangle(VertexBase(x - dx, y, z - dz), VertexBase(x + dx, y, z + dz),
                               VertexBase(x, y + 2, z)));
        }
        return s;
    }();
    return set;
}

std::vector<VertexBase> Points(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0, kGrid * kCell);
    std::vector<VertexBase> points;
    for (int i = 0; i < count; ++i) {
        float x = place(random);
        float z = place(random);
        // Lifted 0.6 above the ground curve, so a sphere of radius 0.5 centred here has its lowest
        // point 0.1 above that curve.
        points.emplace_back(x, Ground(x, z) + 0.6f, z);
    }
    return points;
}

void BM_GetMaxHeight(benchmark::State& state)
{
    const HeightWallSet& set = Scene();
    std::vector<VertexBase> points = Points(1024);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 1,024 is a power of two: i = 1024 uses point 0 again.
        // The mask and the count given to Points must change together.
        const VertexBase& p = points[i++ & 1023];
        float height = 0;
        benchmark::DoNotOptimize(set.GetMaxHeight(p.x, p.z, height));
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_GetMaxHeight);

void BM_GetHeightPolyBelow(benchmark::State& state)
{
    const HeightWallSet& set = Scene();
    std::vector<VertexBase> points = Points(1024);
    size_t i = 0;
    for (auto _ : state) {
        const VertexBase& p = points[i++ & 1023];
        benchmark::DoNotOptimize(set.GetHeightPolyBelow(p.x, p.y + 1, p.z));
    }
}
BENCHMARK(BM_GetHeightPolyBelow);

void BM_GetWallHit(benchmark::State& state)
{
    const HeightWallSet& set = Scene();
    std::vector<VertexBase> points = Points(1024);
    size_t i = 0;
    for (auto _ : state) {
        const VertexBase& p = points[i++ & 1023];
        BoundingSphere start(p.x, p.y, p.z, 0.5f);
        BoundingSphere end(p.x + 0.3f, p.y, p.z + 0.2f, 0.5f);
        benchmark::DoNotOptimize(set.GetWallHit(start, end));
    }
}
BENCHMARK(BM_GetWallHit);

void BM_GetWallsHit(benchmark::State& state)
{
    const HeightWallSet& set = Scene();
    std::vector<VertexBase> points = Points(1024);
    WallPolys walls;
    size_t i = 0;
    for (auto _ : state) {
        const VertexBase& p = points[i++ & 1023];
        BoundingSphere start(p.x, p.y, p.z, 0.5f);
        BoundingSphere end(p.x + 0.3f, p.y, p.z + 0.2f, 0.5f);
        // Emptied so that each query starts without the walls of the pass before; the clearing is
        // part of the measured time.
        walls.clear();
        benchmark::DoNotOptimize(set.GetWallsHit(start, end, walls));
    }
}
BENCHMARK(BM_GetWallsHit);

}
}

/*
 * Builds triangle meshes from a few numbers, then turns, moves and textures them. The shape
 * functions may list corners in either winding, because one of the Facing functions at their end
 * compares the face normals with a direction and flips the triangles that disagree. Triangle3 and
 * Quad skip that step and keep the order they are given. No state is shared: a mesh is taken by
 * value and returned, so calls can be nested. Tiled and Fitted project from the positions as they
 * stand, so the order of texturing and moving changes the result.
 */
#include "tools/scenegen/Mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovu {
namespace SceneGen {

namespace {

constexpr float kPi = 3.14159265358979f;

Point Sub(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point Cross(Point a, Point b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point At(const TovuGL::Vert& v)
{
    return {v.x, v.y, v.z};
}

TovuGL::Vert Vert(Point p)
{
    return TovuGL::Vert(p.x, p.y, p.z, 0, 0, 0, 0, 0);
}

TovuGL::Tri Triangle(Point a, Point b, Point c)
{
    return TovuGL::Tri(Vert(a), Vert(b), Vert(c));
}

// The direction the front of the triangle faces, not normalised.
Point FaceNormal(const TovuGL::Tri& tri)
{
    // The result is twice the triangle's area long, so a triangle without area gives a zero
    // vector. (0,0,0), (0,0,1), (1,0,0) gives (0,1,0), facing up.
    return Cross(Sub(At(tri.verts[1]), At(tri.verts[0])), Sub(At(tri.verts[2]), At(tri.verts[0])));
}

Point Centroid(const TovuGL::Tri& tri)
{
    return {(tri.verts[0].x + tri.verts[1].x + tri.verts[2].x) / 3,
            (tri.verts[0].y + tri.verts[1].y + tri.verts[2].y) / 3,
            (tri.verts[0].z + tri.verts[1].z + tri.verts[2].z) / 3};
}

void Flip(TovuGL::Tri& tri)
{
    // Exchanging two corners reverses the winding and so negates FaceNormal. Whole vertices are
    // swapped, so texture coordinates stay with their positions.
    std::swap(tri.verts[1], tri.verts[2]);
}

// The two coordinates a triangle's texture is projected on: x and z for a
// triangle facing mostly up or down, z and y for one facing along x, x and
// y for one facing along z.
void ProjectionAxes(const TovuGL::Tri& tri, int& uAxis, int& vAxis)
{
    const Point n = FaceNormal(tri);
    // Only the sizes count, so the two sides of a wall use the same axes.
    const float ax = std::fabs(n.x);
    const float ay = std::fabs(n.y);
    const float az = std::fabs(n.z);
    // Ties go to the floor projection first and then to x: a 45 degree slope with normal (0, 1, 1)
    // is textured on x and z.
    if (ay >= ax && ay >= az) {
        uAxis = 0;
        vAxis = 2;
    } else if (ax >= az) {
        uAxis = 2;
        vAxis = 1;
    } else {
        uAxis = 0;
        vAxis = 1;
    }
}

float Coordinate(const TovuGL::Vert& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Point Normalised(Point p)
{
    // The point must not be the origin, which would divide by zero.
    const float length = std::sqrt(Dot(p, p));
    return {p.x / length, p.y / length, p.z / length};
}

}

Mesh operator+(Mesh a, const Mesh& b)
{
    // a is the function's own copy, so mesh + mesh works: b still refers to the caller's vector
    // while a grows.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Mesh Triangle3(Point a, Point b, Point c)
{
    auto vert = [](Point p) { return TovuGL::Vert(p.x, p.y, p.z, 0, 0, 0, 0, 0); };
    return {TovuGL::Tri(vert(a), vert(b), vert(c))};
}

Mesh Quad(Point a, Point b, Point c, Point d)
{
    return {Triangle(a, b, c), Triangle(a, c, d)};
}

// faces is a sum of BoxFace bits, such as kTop | kFront; 0 gives an empty mesh. Opposite faces
// list their corners in the same order, so one of each pair is wound inwards until FacingAwayFrom
// turns it. That needs some thickness: with y0 == y1 the top and bottom pass through the centre,
// the dot product is 0 and they keep the winding written here.
Mesh Box(float x0, float x1, float y0, float y1, float z0, float z1, unsigned faces)
{
    Mesh mesh;
    if (faces & kLeft)
        mesh = mesh + Quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});
    if (faces & kRight)
        mesh = mesh + Quad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0});
    if (faces & kBottom)
        mesh = mesh + Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
    if (faces & kTop)
        mesh = mesh + Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1});
    if (faces & kBack)
        mesh = mesh + Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0});
    if (faces & kFront)
        mesh = mesh + Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    return FacingAwayFrom(mesh, {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2});
}

Mesh Prism(int sides, float r0, float r1, float y0, float y1)
{
    Mesh mesh;
    auto corner = [sides](int i, float r, float y) {
        // The remainder makes the corner after the last one exactly corner 0, where the cosine and
        // sine of a rounded full turn could leave a hair crack in the side.
        const float a = 2 * kPi * float(i % sides) / float(sides);
        return Point{r * std::cos(a), y, -r * std::sin(a)};
    };
    for (int i = 0; i < sides; ++i) {
        mesh =
            mesh + Quad(corner(i, r0, y0), corner(i + 1, r0, y0), corner(i + 1, r1, y1), corner(i, r1, y1));
        // The caps are fans about the axis, one triangle a side at each end. With the side quad
        // that is four triangles a side; r1 = 0 leaves two of them, one of the side and one of the
        // bottom.
        mesh.push_back(Triangle({0, y1, 0}, corner(i, r1, y1), corner(i + 1, r1, y1)));
        mesh.push_back(Triangle({0, y0, 0}, corner(i + 1, r0, y0), corner(i, r0, y0)));
    }
    // A radius of 0 (a cone) leaves triangles without area at the tip.
    mesh.erase(
        std::remove_if(mesh.begin(), mesh.end(),
                       [](const TovuGL::Tri& tri) { return Dot(FaceNormal(tri), FaceNormal(tri)) < 1e-12f; }),
        mesh.end());
    return FacingAwayFrom(mesh, {0, (y0 + y1) / 2, 0});
}

Mesh Sphere(int subdivisions, float rx, float ry, float rz)
{
    // The golden ratio: with it the twelve corners below form a regular icosahedron.
    const float p = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Point> corners = {{-1, p, 0}, {1, p, 0}, {-1, -p, 0}, {1, -p, 0}, {0, -1, p}, {0, 1, p},
                                  {0, -1, -p}, {0, 1, -p}, {p, 0, -1}, {p, 0, 1}, {-p, 0, -1}, {-p, 0, 1}};
    const int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                               {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                               {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                               {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<std::vector<Point>> faces;
    for (const auto& f : kFaces)
        faces.push_back({Normalised(corners[f[0]]), Normalised(corners[f[1]]), Normalised(corners[f[2]])});
    // Each pass makes four triangles of one, so 2 subdivisions give 20 * 16 = 320. With 0 the
    // plain icosahedron remains.
    for (int level = 0; level < subdivisions; ++level) {
        std::vector<std::vector<Point>> split;
        for (const std::vector<Point>& f : faces) {
            auto middle = [](Point a, Point b) {
                // Pushing the middle out to the unit sphere is what rounds the shape. Neighbouring
                // faces work out the middle of their common edge from the same two points, and as
                // the sum doesn't depend on their order, they get the same point and no gap opens.
                return Normalised({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
            };
            const Point ab = middle(f[0], f[1]);
            const Point bc = middle(f[1], f[2]);
            const Point ca = middle(f[2], f[0]);
            split.push_back({f[0], ab, ca});
            split.push_back({ab, f[1], bc});
            split.push_back({ca, bc, f[2]});
            split.push_back({ab, bc, ca});
        }
        faces.swap(split);
    }
    Mesh mesh;
    // The radii are applied only after the last split, as Normalised would undo them.
    auto scaled = [&](Point q) { return Point{q.x * rx, q.y * ry, q.z * rz}; };
    for (const std::vector<Point>& f : faces)
        mesh.push_back(Triangle(scaled(f[0]), scaled(f[1]), scaled(f[2])));
    return FacingAwayFrom(mesh, {0, 0, 0});
}

Mesh Grid(int cellsX, int cellsZ, float cell)
{
    Mesh mesh;
    for (int i = 0; i < cellsX; ++i) {
        for (int j = 0; j < cellsZ; ++j) {
            const float x0 = i * cell;
            const float x1 = x0 + cell;
            const float z0 = j * cell;
            const float z1 = z0 + cell;
            mesh = mesh + Quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0});
        }
    }
    // Two triangles a cell, so 3 by 2 cells give 12. A count of 0 gives an empty mesh.
    return FacingUp(mesh);
}

Mesh Rect(float x0, float x1, float z0, float z1, float y)
{
    return FacingUp(Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}));
}

// top should be less than base: with equal sides the walls are vertical, their normals have y = 0
// and FacingUp can't tell which way to turn them.
Mesh Mound(float base, float top, float height)
{
    const float b = base / 2;
    const float t = top / 2;
    const Point foot[4] = {{-b, 0, -b}, {b, 0, -b}, {b, 0, b}, {-b, 0, b}};
    const Point crest[4] = {{-t, height, -t}, {t, height, -t}, {t, height, t}, {-t, height, t}};
    Mesh mesh = Quad(crest[0], crest[1], crest[2], crest[3]);
    for (int i = 0; i < 4; ++i)
        mesh = mesh + Quad(foot[i], foot[(i + 1) % 4], crest[(i + 1) % 4], crest[i]);
    return FacingUp(mesh);
}

// The ramp may rise towards +z or -z, since FacingUp settles the winding. zFoot and zCrest must
// differ, or the slope becomes a vertical wall, which FacingUp leaves as wound.
Mesh Bank(float x0, float x1, float zFoot, float zCrest, float zEnd, float height)
{
    const Mesh slope = Quad({x0, 0, zFoot}, {x1, 0, zFoot}, {x1, height, zCrest}, {x0, height, zCrest});
    const Mesh level =
        Quad({x0, height, zCrest}, {x1, height, zCrest}, {x1, height, zEnd}, {x0, height, zEnd});
    return FacingUp(slope + level);
}

// Texture coordinates are left alone here and in the turns: a mesh tiled before the move carries
// its texture along, one tiled afterwards is projected from its new place.
Mesh Moved(Mesh mesh, float dx, float dy, float dz)
{
    for (TovuGL::Tri& tri : mesh) {
        for (TovuGL::Vert& v : tri.verts) {
            v.x += dx;
            v.y += dy;
            v.z += dz;
        }
    }
    return mesh;
}

Mesh TurnedY(Mesh mesh, float degrees)
{
    const float c = std::cos(degrees * kPi / 180);
    const float s = std::sin(degrees * kPi / 180);
    for (TovuGL::Tri& tri : mesh) {
        for (TovuGL::Vert& v : tri.verts) {
            // Both results need the old x and z, so neither is stored before both are known. At 90
            // degrees (1, 0, 0) goes to (0, 0, -1).
            const float x = v.x * c + v.z * s;
            const float z = -v.x * s + v.z * c;
            v.x = x;
            v.z = z;
        }
    }
    return mesh;
}

Mesh TurnedX(Mesh mesh, float degrees)
{
    const float c = std::cos(degrees * kPi / 180);
    const float s = std::sin(degrees * kPi / 180);
    for (TovuGL::Tri& tri : mesh) {
        for (TovuGL::Vert& v : tri.verts) {
            // At 90 degrees -z goes to +y and +y to +z, which is how a letter lying on its back is
            // stood up.
            const float y = v.y * c - v.z * s;
            const float z = v.y * s + v.z * c;
            v.y = y;
            v.z = z;
        }
    }
    return mesh;
}

Mesh FacingAwayFrom(Mesh mesh, Point centre)
{
    for (TovuGL::Tri& tri : mesh) {
        // The normal is compared with the line from the centre to the triangle's middle; a
        // negative product means it faces inwards. A product of 0, a plane through the centre,
        // leaves the triangle as it was.
        if (Dot(FaceNormal(tri), Sub(Centroid(tri), centre)) < 0)
            Flip(tri);
    }
    return mesh;
}

Mesh FacingTowards(Mesh mesh, Point centre)
{
    for (TovuGL::Tri& tri : mesh) {
        if (Dot(FaceNormal(tri), Sub(Centroid(tri), centre)) > 0)
            Flip(tri);
    }
    return mesh;
}

Mesh FacingUp(Mesh mesh)
{
    for (TovuGL::Tri& tri : mesh) {
        // Vertical triangles have y = 0 and keep their winding.
        if (FaceNormal(tri).y < 0)
            Flip(tri);
    }
    return mesh;
}

Mesh Tiled(Mesh mesh, float unitsPerRepeat)
{
    for (TovuGL::Tri& tri : mesh) {
        int uAxis = 0;
        int vAxis = 0;
        ProjectionAxes(tri, uAxis, vAxis);
        for (TovuGL::Vert& v : tri.verts) {
            // The position itself is divided, not its distance from the mesh's edge, which is what
            // lets neighbours line up: with 4 units a repeat, x = 6 gives u = 1.5. unitsPerRepeat
            // must not be 0.
            v.u = Coordinate(v, uAxis) / unitsPerRepeat;
            v.v = Coordinate(v, vAxis) / unitsPerRepeat;
        }
    }
    return mesh;
}

Mesh Fitted(Mesh mesh, float u0, float v0, float u1, float v1)
{
    // The box of the whole mesh has to be known before the first coordinate is set, hence two
    // passes. The start values lie far outside, so the first vertex replaces them.
    float low[3] = {1e30f, 1e30f, 1e30f};
    float high[3] = {-1e30f, -1e30f, -1e30f};
    for (const TovuGL::Tri& tri : mesh) {
        for (const TovuGL::Vert& v : tri.verts) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], Coordinate(v, axis));
                high[axis] = std::max(high[axis], Coordinate(v, axis));
            }
        }
    }
    auto fraction = [&](const TovuGL::Vert& v, int axis) {
        const float extent = high[axis] - low[axis];
        // A mesh without extent along the axis gets the middle of the window instead of a division
        // by zero.
        return extent > 0 ? (Coordinate(v, axis) - low[axis]) / extent : 0.5f;
    };
    for (TovuGL::Tri& tri : mesh) {
        int uAxis = 0;
        int vAxis = 0;
        ProjectionAxes(tri, uAxis, vAxis);
        for (TovuGL::Vert& v : tri.verts) {
            // With x from -1 to 3, x = 0 is a fraction of 0.25; in a window from 0.5 to 1 that
            // gives u = 0.625. Passing u0 greater than u1 mirrors the texture.
            v.u = u0 + (u1 - u0) * fraction(v, uAxis);
            v.v = v0 + (v1 - v0) * fraction(v, vAxis);
        }
    }
    return mesh;
}

}
}

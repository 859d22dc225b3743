#pragma once
#include "foundation/render/TovuGL.h"

#include <vector>

namespace Tovu {
namespace SceneGen {

// The triangles of one leaf file while the scene tool builds them. The
// engine takes a triangle's front from its winding (counter-clockwise seen
// from the front, the side its face normal points to) and culls back faces,
// so every primitive below comes out facing the way a viewer sees it:
// closed shapes outwards, flat shapes upwards. Positions are in the leaf's
// own units; texture coordinates are set afterwards by Tiled or Fitted.
using Mesh = std::vector<TovuGL::Tri>;

struct Point {
    float x, y, z;
};

// b appended to a.
Mesh operator+(Mesh a, const Mesh& b);

// One triangle (a, b, c), front where the points run counter-clockwise;
// the faces of the meshes made of such are often turned afterwards.
Mesh Triangle3(Point a, Point b, Point c);

// Two triangles (a, b, c) and (a, c, d), front where the four points run
// counter-clockwise.
Mesh Quad(Point a, Point b, Point c, Point d);

// The faces of an axis-aligned box, each facing out.
enum BoxFace : unsigned {
    kLeft = 1,     // -x
    kRight = 2,    // +x
    kBottom = 4,   // -y
    kTop = 8,      // +y
    kBack = 16,    // -z
    kFront = 32,   // +z
    kAllFaces = 63,
};
Mesh Box(float x0, float x1, float y0, float y1, float z0, float z1, unsigned faces = kAllFaces);

// A closed prism (a cylinder for many sides) standing on the y axis from y0
// to y1, its bottom radius r0 and top radius r1; one corner lies on +x.
Mesh Prism(int sides, float r0, float r1, float y0, float y1);

// An icosahedron about the origin, each face split into four the given
// number of times and pushed out to the ellipsoid of radii rx, ry, rz.
Mesh Sphere(int subdivisions, float rx, float ry, float rz);

// A flat floor at y = 0 of cellsX by cellsZ square cells of side cell, from
// the origin towards +x and +z, facing up.
Mesh Grid(int cellsX, int cellsZ, float cell);

// A flat rectangle at the height, from x0 to x1 and z0 to z1, facing up.
Mesh Rect(float x0, float x1, float z0, float z1, float y);

// A square mound about the origin: a plateau of side top at the height,
// sloping down on all four sides to a square of side base at y = 0. No
// bottom.
Mesh Mound(float base, float top, float height);

// A ramp across x from x0 to x1: the ground at y = 0 where z = zFoot, rising
// to the height at z = zCrest and level from there to z = zEnd.
Mesh Bank(float x0, float x1, float zFoot, float zCrest, float zEnd, float height);

// The mesh moved, or turned about the y or x axis through its origin (in
// degrees, right-handed as the renderer turns).
Mesh Moved(Mesh mesh, float dx, float dy, float dz);
Mesh TurnedY(Mesh mesh, float degrees);
Mesh TurnedX(Mesh mesh, float degrees);

// Every triangle turned to face away from (or towards) the point; for
// convex shapes about a point inside them.
Mesh FacingAwayFrom(Mesh mesh, Point centre);
Mesh FacingTowards(Mesh mesh, Point centre);
// Every triangle turned to face up (+y); for flat or ground-like shapes.
Mesh FacingUp(Mesh mesh);

// Texture coordinates projected along each triangle's main axis (x and z
// for floors, the horizontal and y for walls), one texture repeat per
// unitsPerRepeat units: a repeating texture runs on without seams across
// neighbouring leaves placed on the same grid.
Mesh Tiled(Mesh mesh, float unitsPerRepeat);
// The same projection, the mesh's box stretched once over the window
// [u0, u1] x [v0, v1] of the texture (for parts of an atlas).
Mesh Fitted(Mesh mesh, float u0, float v0, float u1, float v1);

}
}

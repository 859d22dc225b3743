#pragma once

namespace Tovu {

class VertexBase;

// Angles are in degrees unless a name says radians. Headings lie in the
// ground plane: heading h points along (sin h, cos h) in (x, z), so heading 0
// runs along +z and heading 90 along +x.

float DegToRad(float degrees);
float RadToDeg(float radians);

// The signed turn from heading a to heading b, in [-180, 180]; both ends
// are possible (a half turn keeps the sign of b - a after reduction).
float AngleDifference(float a, float b);
float AngleDifferenceRadians(float a, float b);

// The heading in radians from ground position (x2, z2) to (x1, z1).
float GetXZAngle(float x1, float z1, float x2, float z2);
// The heading in degrees, in [0, 360], from q back towards p.
float GetXZAngleDegrees(const VertexBase& p, const VertexBase& q);

// The offset (dx, dz) that moves the point (x1, z1) to where it lands when
// turned by angle degrees about the centre (x0, z0) in the ground plane.
// A point within 5e-5 of the centre gets a zero offset. Always true.
bool GetRotationOffsetXZ(float x0, float z0, float x1, float z1, float angle, float& dx, float& dz);

}

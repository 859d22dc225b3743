#pragma once
#include "foundation/math/VertexBase.h"
#include "world/cameras/Camera.h"
#include "zoo/lookup/ZooLookup.h"

#include <cmath>

namespace Tovu {

// A window pixel, x from the left and y from the top, as the mouse gives it.
struct Pixel {
    float x = 0;
    float y = 0;
};

inline VertexBase CrossProduct(const VertexBase& a, const VertexBase& b)
{
    return VertexBase(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline float DotProduct(const VertexBase& a, const VertexBase& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Where the point shows in a window of the size, seen from the zoo camera
// as it was last drawn (its eye and the point it looks at, up (0, 1, 0)),
// with the program's 45-degree view of aspect 1.5. The window's middle
// without a camera.
inline Pixel ProjectToWindow(const VertexBase& point, int width, int height)
{
    Camera* camera = GetPlayerCamera(0);
    if (!camera || !camera->GetOrientation())
        return Pixel();
    const VertexBase eye = camera->GetOrientation()->GetVertex();
    VertexBase forward = camera->GetLookAt() - eye;
    forward = forward * (1.0f / forward.Length());
    VertexBase right = CrossProduct(forward, VertexBase(0, 1, 0));
    right = right * (1.0f / right.Length());
    const VertexBase up = CrossProduct(right, forward);
    const VertexBase v = point - eye;
    const float halfHeight = DotProduct(v, forward) * std::tan(22.5f * 3.14159265f / 180.0f);
    Pixel pixel;
    pixel.x = width / 2.0f + (width / 2.0f) * DotProduct(v, right) / (halfHeight * 1.5f);
    pixel.y = height / 2.0f - (height / 2.0f) * DotProduct(v, up) / halfHeight;
    return pixel;
}

}

#pragma once
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/VertexBase.h"
#include "foundation/math/WallPoly.h"
#include "engine/core/SingleEngine.h"
#include "scene/shadows/BasicShadow.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"

#include <initializer_list>
#include <string>

namespace Tovu {

// Floors made of the given triangles, each given by its corners in the order
// that faces up.
inline HeightWallSet FloorOf(std::initializer_list<WallPoly> triangles)
{
    HeightWallSet set;
    for (const WallPoly& t : triangles)
        set.AddPoly(t);
    return set;
}

inline WallPoly Triangle(const VertexBase& a, const VertexBase& b, const VertexBase& c)
{
    WallPoly t;
    t.SetVertex(a, 0);
    t.SetVertex(b, 1);
    t.SetVertex(c, 2);
    return t;
}

// The flat square from (x0, y, z0) to (x1, y, z1) as two floor triangles,
// split along the diagonal from (x0, z0) to (x1, z1).
inline HeightWallSet FlatFloor(float x0, float x1, float z0, float z1, float y = 0)
{
    return FloorOf({Triangle(VertexBase(x0, y, z0), VertexBase(x0, y, z1), VertexBase(x1, y, z1)),
                    Triangle(VertexBase(x0, y, z0), VertexBase(x1, y, z1), VertexBase(x1, y, z0))});
}

// A fresh engine and a temporary folder with a recording renderer for shadow
// tests. The shadow maximum height is set from "shadow_max_height" and put
// back afterwards; the shadow textures are dropped and the texture server
// emptied before and after.
class ShadowFiles {
public:
    ShadowFiles() : m_savedMaxHeight(GetShadowMaxHeight()) { ClearTextures(); }
    ~ShadowFiles()
    {
        ClearTextures();
        SetMaxHeight(std::to_string(m_savedMaxHeight));
    }

    void SetMaxHeight(const std::string& value) const
    {
        Engine()->SetConfigValue("shadow_max_height", value.c_str());
        LoadShadowMaxHeight();
    }
    // A black shadow texture of side by side pixels, wholly opaque, as
    // "shadow.bmp" with "shadow_a.bmp", named in the configuration.
    void WriteShadowTexture(int side) const
    {
        Write("shadow.bmp", SolidBmp(side, side, {0, 0, 0}));
        Write("shadow_a.bmp", SolidBmp(side, side, {255, 255, 255}));
        Engine()->SetConfigValue("shadow", "shadow.bmp");
        Engine()->SetConfigValue("shadow_alpha", "shadow_a.bmp");
    }
    void Write(const std::string& name, const std::string& bytes) const { m_files.Write(name, bytes); }
    TovuGLRecorder& Recorder() const { return m_files.Recorder(); }
    SingleEngine* Engine() const { return Singleton<SingleEngine>::Instance(); }

private:
    static void ClearTextures()
    {
        ForgetShadowTextures();
        SingleTextureServer::ReleaseTextures();
    }

    float m_savedMaxHeight;
    FreshEngine m_engine;
    SceneFiles m_files;
};

}

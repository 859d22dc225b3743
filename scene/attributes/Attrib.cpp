/*
 * Turns the type name read from an attribute file into a new attribute, by searching a table that
 * pairs each name with a function making that kind.
 */
#include "scene/attributes/Attrib.h"

#include "scene/attributes/ColourAttribs.h"
#include "scene/attributes/StateAttribs.h"
#include "scene/attributes/TextureAttribs.h"

namespace Tovu {

namespace {

// The common return type Attrib* gives each kind's maker the same signature, so that all of them
// fit in one table column.
template <class T>
Attrib* MakeAttrib()
{
    return new T;
}

}

SharedPtr<Attrib> CreateAttrib(const std::string& typeName)
{
    const struct { const char* name; Attrib* (*make)(); } kKinds[] = {
        {"depth", &MakeAttrib<DepthAttrib>},
        {"light", &MakeAttrib<LightAttrib>},
        {"colour", &MakeAttrib<ColourAttrib>},
        {"colour-interp", &MakeAttrib<ColourInterpAttrib>},
        {"blend", &MakeAttrib<BlendAttrib>},
        {"texrotate", &MakeAttrib<TextureRotateAttrib>},
        {"texscroll", &MakeAttrib<TextureScrollAttrib>},
        {"texmethod", &MakeAttrib<TextureMethodAttrib>},
        {"texscale", &MakeAttrib<TextureScaleAttrib>},
    };
    for (const auto& kind : kKinds) {
        if (typeName == kind.name)
            return SharedPtr<Attrib>(kind.make());
    }
    // An unknown name is not reported here; the caller has the file and gives the message.
    return SharedPtr<Attrib>();
}

}

/*
 * Switches depth test, lighting and blending for a subtree. Each Set pushes the state it is about
 * to change and each Reset pops it, so the two must be called in pairs. The depth and light kinds
 * share one reader for their flag and one function for the switching.
 */
#include "scene/attributes/StateAttribs.h"

#include "foundation/files/File.h"
#include "foundation/render/TovuGL.h"

namespace Tovu {

namespace {

// Reads a switch written as 1 (on) or 2 (off).
bool LoadSwitch(File& file, bool& isOn, const char* missing, const char* bad)
{
    int flag = 0;
    if (!file.GetInteger(flag)) {
        file.ReportError(missing);
        return false;
    }
    // 0 does not count as off: it is refused like any other number.
    if (flag != 1 && flag != 2) {
        file.ReportError(bad);
        return false;
    }
    // Written only after both checks, so a failed read leaves the old switch in place.
    isOn = flag == 1;
    return true;
}

void Switch(unsigned flag, bool isOn)
{
    // The push comes before the change, or the pop in Reset would bring back the changed state.
    TovuGL::PushAttrib(flag);
    if (isOn)
        TovuGL::Enable(flag);
    else
        TovuGL::Disable(flag);
}

}

void DepthAttrib::Set()
{
    Switch(TovuGL::DepthTest, m_isOn);
}

void DepthAttrib::Reset()
{
    TovuGL::PopAttrib();
}

bool DepthAttrib::Load(File& file)
{
    return LoadSwitch(file, m_isOn, "Expected depth buffer flag.", "Bad depth test flag.");
}

SharedPtr<Attrib> DepthAttrib::Clone() const
{
    return SharedPtr<Attrib>(new DepthAttrib(*this));
}

void LightAttrib::Set()
{
    Switch(TovuGL::Lighting, m_isOn);
}

void LightAttrib::Reset()
{
    TovuGL::PopAttrib();
}

bool LightAttrib::Load(File& file)
{
    return LoadSwitch(file, m_isOn, "Expected lighting flag.", "Bad lighting flag.");
}

SharedPtr<Attrib> LightAttrib::Clone() const
{
    return SharedPtr<Attrib>(new LightAttrib(*this));
}

void BlendAttrib::Set()
{
    // Both states are saved in one push, which the single pop in Reset matches.
    TovuGL::PushAttrib(TovuGL::Lighting | TovuGL::Blend);
    TovuGL::Enable(TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
}

void BlendAttrib::Reset()
{
    TovuGL::SetAlphaBlend();
    TovuGL::PopAttrib();
}

bool BlendAttrib::Load(File&)
{
    // Nothing is read, so the decorator finds the solid's name on the next data line.
    return true;
}

SharedPtr<Attrib> BlendAttrib::Clone() const
{
    return SharedPtr<Attrib>(new BlendAttrib(*this));
}

}

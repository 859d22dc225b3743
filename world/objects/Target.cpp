/*
 * Keeps one position in two members: the sphere's centre is the master, copied into the
 * orientation by GetOrientation, and only the sphere is loaded and saved.
 */
#include "world/objects/Target.h"

#include "foundation/files/File.h"

namespace Tovu {

bool Target::Load(File* file)
{
    return m_sphere.Load(*file);
}

bool Target::Save(File* file)
{
    return file->WriteComment("// Target bounding sphere") && m_sphere.Save(*file);
}

void Target::SetOrientation(const Orientation& orientation)
{
    m_orientation = orientation;
    m_sphere.SetCentre(orientation.GetVertex());
}

Orientation* Target::GetOrientation()
{
    m_orientation.SetVertex(m_sphere.GetCentre());
    return &m_orientation;
}

}

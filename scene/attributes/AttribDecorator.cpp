/*
 * Draws a composite between the Set and Reset of one attribute, and builds such a composite from a
 * file. Load opens the file and passes it to ReadAttribFile, which makes the attribute by name,
 * lets it read its own parameters and then loads the decorated solid. Each step reads on from
 * where the last one stopped, so their order is the order of the file.
 */
#include "scene/attributes/AttribDecorator.h"

#include "foundation/files/File.h"

namespace Tovu {

AttribDecorator::AttribDecorator() = default;

AttribDecorator::~AttribDecorator() = default;

SharedPtr<SolidComponent> AttribDecorator::Clone() const
{
    SharedPtr<AttribDecorator> copy(new AttribDecorator);
    CopyTreeInto(*copy);
    // The attribute is cloned, not shared: a time-driven one advances in each Set, so two
    // decorators sharing it would run it at double speed.
    if (m_attrib)
        copy->m_attrib = m_attrib->Clone();
    return copy;
}

void AttribDecorator::Draw()
{
    if (m_attrib)
        m_attrib->Set();
    SolidComposite::Draw();
    if (m_attrib)
        m_attrib->Reset();
}

int AttribDecorator::DrawVisible(const Frustum& frustum)
{
    if (m_attrib)
        m_attrib->Set();
    // The count waits in a local because Reset has to run before the return.
    const int polygons = SolidComposite::DrawVisible(frustum);
    if (m_attrib)
        m_attrib->Reset();
    return polygons;
}

bool AttribDecorator::Load(const std::string& fileName)
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Couldn't open file.");
        return false;
    }
    SetName(fileName);
    return ReadAttribFile(file);
}

bool AttribDecorator::ReadAttribFile(File& file)
{
    std::string typeName;
    // A missing name is also a bad one: both are reported.
    if (!file.GetDataLine(typeName))
        file.ReportError("Expected attribute name.");
    SharedPtr<Attrib> attrib = CreateAttrib(typeName);
    if (!attrib) {
        file.ReportError("Bad attribute name.");
        return false;
    }
    if (!attrib->Load(file)) {
        file.ReportError("Failed to load attribute.");
        return false;
    }
    std::string solidName;
    if (!file.GetDataLine(solidName)) {
        file.ReportError("Expected composite name.");
        return false;
    }
    SharedPtr<SolidComponent> solid = LoadSolid(solidName);
    if (!solid) {
        file.ReportError("Failed to load composite.");
        return false;
    }
    // Stored only once everything has loaded, so a failure leaves the decorator's attribute and
    // children as they were.
    m_attrib = attrib;
    AddComponent(solid);
    return true;
}

}

#pragma once
#include "foundation/core/SharedPtr.h"
#include "scene/attributes/Attrib.h"
#include "scene/solids/SolidComposite.h"

#include <string>

namespace Tovu {

class File;

// A composite whose children are drawn inside one render attribute: the
// attribute is set before them and reset after, also when the view culls
// the whole subtree, so its change stays inside the subtree. Without an
// attribute it draws as a plain composite.
//
// An "attr" file holds, after its version, the attribute's type name, its
// parameters and the file name of the one decorated solid, whose own
// placement is left as its loader made it. Code that builds a decorator sets
// the attribute and adds the children itself.
class AttribDecorator : public SolidComposite {
public:
    AttribDecorator();
    ~AttribDecorator() override;

    // Again a decorator, with a copy of the attribute and of the subtree.
    SharedPtr<SolidComponent> Clone() const override;
    void Draw() override;
    int DrawVisible(const Frustum& frustum) override;
    // The name is set once the file is open.
    bool Load(const std::string& fileName) override;

    // The body of an "attr" file that is open after its version. False
    // after a message.
    bool ReadAttribFile(File& file);

    void SetAttrib(const SharedPtr<Attrib>& attrib) { m_attrib = attrib; }
    SharedPtr<Attrib> GetAttrib() const { return m_attrib; }

private:
    SharedPtr<Attrib> m_attrib;
};

}

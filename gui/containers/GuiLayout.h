#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/containers/GuiComposite.h"

#include <map>
#include <string>

namespace Tovu {

class File;

// A composite whose children have names unique within it, so that a screen
// loads one layout file and then finds its buttons by name to give them
// their actions.
//
// Its record: the number of children, then for each a type-name line, its
// name line and the child's own record. Its children have their parent
// link.
class GuiLayout : public GuiComposite {
public:
    GuiLayout();
    ~GuiLayout() override;

    bool Load(File* file) override;

    // Null when no element has the name.
    SharedPtr<GuiElement> GetElementByName(const std::string& name) const;

private:
    std::map<std::string, SharedPtr<GuiElement>> m_names;
};

}

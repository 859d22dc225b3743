#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <string>

namespace Tovu {

class File;

// A render attribute: one change of render state that an attribute decorator
// makes before its children are drawn (Set) and undoes after (Reset), so the
// change stays inside the subtree. The time-driven kinds advance by the
// engine's frame time each time Set runs, that is once per drawing.
//
// Every Set is followed by its Reset before the drawing returns, leaving the
// renderer's attribute stack and the engine's colour stack as they were. The
// kinds that move the texture matrix leave it as the identity, so they do
// not nest.
class Attrib : public Shareable {
public:
    ~Attrib() override = default;

    virtual void Set() = 0;
    virtual void Reset() = 0;
    // Reads the attribute's parameters from an open file; false after a
    // message.
    virtual bool Load(File& file) = 0;
    // A copy with every field, animated ones included.
    virtual SharedPtr<Attrib> Clone() const = 0;
    // The name that attribute files give the kind ("depth", "colour" ...).
    virtual std::string GetTypeName() const = 0;
};

// A new attribute of the named kind with its construction values; null for
// a name that is none of the nine kinds (compared exactly).
SharedPtr<Attrib> CreateAttrib(const std::string& typeName);

}

#pragma once
#include "foundation/core/Shareable.h"

#include <string>

namespace Tovu {

// A platform event other than a key, a mouse button or mouse movement. States
// tell the kinds apart by their run-time type. Owned by whoever hands it to
// the engine; it lives only for that call.
class SpecialEvent : public Shareable {
public:
    ~SpecialEvent() override = default;
};

// Text pasted from the clipboard.
class SpecialEventPaste : public SpecialEvent {
public:
    explicit SpecialEventPaste(const std::string& text) : m_text(text) {}

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

}

#pragma once
#include "scene/attributes/Attrib.h"

namespace Tovu {

// Switches the depth test on or off for the subtree. File: 1 on, 2 off.
class DepthAttrib : public Attrib {
public:
    void Set() override;
    void Reset() override;
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "depth"; }

    bool IsOn() const { return m_isOn; }

private:
    bool m_isOn = true;
};

// Switches lighting on or off for the subtree. File: 1 on, 2 off.
class LightAttrib : public Attrib {
public:
    void Set() override;
    void Reset() override;
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "light"; }

    bool IsOn() const { return m_isOn; }

private:
    bool m_isOn = true;
};

// Draws the subtree alpha-blended and unlit; no parameters.
class BlendAttrib : public Attrib {
public:
    void Set() override;
    void Reset() override;
    bool Load(File& file) override;
    SharedPtr<Attrib> Clone() const override;
    std::string GetTypeName() const override { return "blend"; }
};

}

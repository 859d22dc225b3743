#pragma once
#include "foundation/core/Colour.h"
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"

#include <vector>

namespace Tovu {

class SolidComponent;

// Recolours a letter of 3-D text. Colourize makes a new composite with the
// letter's placement whose children are the letter's children (or the
// letter itself, when it is no composite), each passed through
// ColourizeChild. The children are shared with the letter, not copied.
class TextColourizer : public Shareable {
public:
    ~TextColourizer() override = default;

    virtual SharedPtr<SolidComponent> Colourize(const SharedPtr<SolidComponent>& component);
    virtual SharedPtr<SolidComponent> ColourizeChild(const SharedPtr<SolidComponent>& child) = 0;
};

// Colours letters from a list, one colour a letter: every Colourize first
// moves on to the next colour, back to the first after the last, so the
// first letter after construction takes the second colour. The position in
// the list carries on from one text to the next. A list without colours
// leaves the letters as they are.
class TextColourizerColourList : public TextColourizer {
public:
    void AddColour(const Colour& colour) { m_colours.push_back(colour); }

    SharedPtr<SolidComponent> Colourize(const SharedPtr<SolidComponent>& component) override;
    // Wraps the child in a colour attribute of the current colour.
    SharedPtr<SolidComponent> ColourizeChild(const SharedPtr<SolidComponent>& child) override;

    int GetNumColours() const { return static_cast<int>(m_colours.size()); }
    int GetCurrentColour() const { return m_currentColour; }

private:
    std::vector<Colour> m_colours;
    int m_currentColour = 0;
};

}

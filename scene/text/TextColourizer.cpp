/*
 * Wraps a letter's parts in colour decorators under a new composite. The base Colourize walks the
 * parts and calls the virtual ColourizeChild; the list version moves to its next colour before
 * handing over to that walk, so all parts of one letter share a colour.
 */
#include "scene/text/TextColourizer.h"

#include "scene/attributes/AttribDecorator.h"
#include "scene/attributes/ColourAttribs.h"
#include "scene/solids/SolidComposite.h"

namespace Tovu {

SharedPtr<SolidComponent> TextColourizer::Colourize(const SharedPtr<SolidComponent>& component)
{
    SharedPtr<SolidComposite> result(new SolidComposite);
    if (!component)
        return result;
    result->SetOrientation(component->GetOrientation());
    if (auto* composite = dynamic_cast<SolidComposite*>(component.GetPtr())) {
        for (int i = 0; i < composite->GetNumComponents(); ++i)
            result->AddComponent(ColourizeChild(composite->GetComponent(i)));
    } else {
        result->AddComponent(ColourizeChild(component));
    }
    return result;
}

SharedPtr<SolidComponent> TextColourizerColourList::Colourize(const SharedPtr<SolidComponent>& component)
{
    // With three colours the index runs 1, 2, 0, 1. With none it is reset to 0 each time, which
    // ColourizeChild's range check then turns into an unchanged child.
    if (++m_currentColour >= GetNumColours())
        m_currentColour = 0;
    return TextColourizer::Colourize(component);
}

SharedPtr<SolidComponent> TextColourizerColourList::ColourizeChild(const SharedPtr<SolidComponent>& child)
{
    if (m_currentColour >= GetNumColours())
        return child;
    const Colour& colour = m_colours[size_t(m_currentColour)];
    SharedPtr<ColourAttrib> tint(new ColourAttrib);
    tint->SetColour(colour.R(), colour.G(), colour.B(), colour.A());
    SharedPtr<AttribDecorator> decorator(new AttribDecorator);
    decorator->SetAttrib(tint);
    decorator->AddComponent(child);
    return decorator;
}

}

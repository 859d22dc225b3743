/*
 * Reads a list of named children and keeps each in two places: the inherited child list, through
 * which it is drawn and gets events, and a map that finds it by name.
 */
#include "gui/containers/GuiLayout.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "gui/elements/SingleGuiFactory.h"

namespace Tovu {

GuiLayout::GuiLayout() = default;

GuiLayout::~GuiLayout() = default;

bool GuiLayout::Load(File* file)
{
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of GUI children.");
        return false;
    }
    SingleGuiFactory* factory = Singleton<SingleGuiFactory>::Instance();
    for (int i = 0; i < count; ++i) {
        SharedPtr<GuiElement> child = factory->CreateFromFile(file);
        if (!child) {
            file->ReportError("Failed to create GUI object.");
            return false;
        }
        std::string name;
        if (!file->GetDataLine(name)) {
            file->ReportError("Expected GUI element name in Layout");
            return false;
        }
        // Checked before the child reads its record, so a duplicate never replaces the earlier
        // element. Names from an earlier Load count too, as the map is not cleared.
        if (m_names.count(name) != 0) {
            file->ReportError("Non-unique name for GUI element in Layout: " + name);
            return false;
        }
        if (!child->Load(file)) {
            file->ReportError("Failed to load GUI child in Layout.");
            return false;
        }
        AddChild(child);
        m_names[name] = child;
    }
    return true;
}

SharedPtr<GuiElement> GuiLayout::GetElementByName(const std::string& name) const
{
    // Unlike operator[], find adds no entry for an unknown name.
    const auto found = m_names.find(name);
    return found == m_names.end() ? SharedPtr<GuiElement>() : found->second;
}

}

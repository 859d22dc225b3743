/*
 * Fills placeholders in the name screens' texts by plain search and replace, normalises typed
 * names and plays the key click. The two fill functions share one helper and differ only in the
 * placeholder they look for.
 */
#include "gui/screens/PlayerNameText.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "engine/core/SingleEngine.h"

namespace Tovu {

namespace {

std::string ReplaceFirst(const std::string& text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at == std::string::npos)
        return text;
    // The inserted value is not searched again, so a name that itself contains "%s" stays as
    // typed.
    return text.substr(0, at) + value + text.substr(at + placeholder.size());
}

}

std::string FillNamePlaceholder(const std::string& text, const std::string& name)
{
    return ReplaceFirst(text, "%s", name);
}

std::string FillNumberPlaceholder(const std::string& text, int number)
{
    return ReplaceFirst(text, "%d", ToString(number));
}

std::string CleanPlayerName(const std::string& text)
{
    std::string name = text;
    Trim(name);
    return ToLower(name);
}

void PlayKeyClick()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    // The first click fixes the file name for the rest of the run.
    static const std::string s_wav = engine->GetConfigValue("gui_element_click_wav");
    engine->PlayWav(s_wav, 1.0f);
}

}

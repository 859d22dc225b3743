#include "world/controls/Keymap.h"

#include <cstdio>
#include <string>

namespace Tovu {

namespace {

// The highest character code a key file may name: a key is one byte.
constexpr int kMaxKeyCode = 255;

char LowerCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ActionEntry(int action)
{
    return std::to_string(action);
}

// The key's decimal character code as the key file stores it. Codes below
// 10 get a leading zero: a single digit would read back as that digit's
// own key.
std::string KeyCodeValue(char key)
{
    const int code = static_cast<unsigned char>(key);
    return (code < 10 ? "0" : "") + std::to_string(code);
}

// A decimal character code of at most three digits; false for anything
// else.
bool ParseKeyCode(const std::string& value, int* code)
{
    if (value.empty() || value.size() > 3)
        return false;
    int result = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    if (result > kMaxKeyCode)
        return false;
    *code = result;
    return true;
}

}

bool Keymap::DecodeKey(int action, char* key) const
{
    const std::string value = m_settings.GetValue(ActionEntry(action));
    if (value.empty()) {
        *key = ' ';
        return true;
    }
    if (value.size() == 1) {
        *key = LowerCase(value[0]);
        return true;
    }
    int code = 0;
    if (!ParseKeyCode(value, &code))
        return false;
    *key = static_cast<char>(code);
    return true;
}

bool Keymap::Load(const std::string& fileName)
{
    if (!m_settings.Load(fileName)) {
        std::printf("Failed to load key config file %s\n", fileName.c_str());
        return false;
    }
    static const int kLoaded[] = {kUp, kDown, kLeft, kRight, kButton1, kButton2, kButton3, kButton4, kButton8};
    for (int action : kLoaded) {
        char key = 0;
        if (DecodeKey(action, &key))
            m_bindings[key] = action;
    }
    m_fileName = fileName;
    return true;
}

bool Keymap::Save(const std::string& fileName)
{
    if (!m_settings.Save(fileName))
        return false;
    m_fileName = fileName;
    return true;
}

bool Keymap::OnKey(char key, bool down)
{
    const char k = LowerCase(key);
    const auto bound = m_bindings.find(k);
    if (bound == m_bindings.end())
        return false;
    bool& isDown = m_keyStates[k];
    if (down && isDown)
        return true;
    isDown = down;
    CallAction(bound->second, down);
    return true;
}

bool Keymap::Rebind(char key, int action)
{
    if (action < 0 || action >= kActionCount)
        return false;
    const char k = LowerCase(key);
    if (m_bindings.count(k))
        return false;

    // Kept to put everything back when the key file cannot be saved.
    const std::map<char, int> oldBindings = m_bindings;
    const std::string entry = ActionEntry(action);
    const bool hadEntry = m_settings.Exists(entry);
    const std::string oldValue = m_settings.GetValue(entry);

    char oldKey = 0;
    const bool hasOldKey = DecodeKey(action, &oldKey);
    m_settings.Set(entry, KeyCodeValue(k));
    // The old key goes only when it still drives this action: a key named
    // by two actions belongs to the later one.
    if (hasOldKey) {
        const auto old = m_bindings.find(oldKey);
        if (old != m_bindings.end() && old->second == action)
            m_bindings.erase(old);
    }
    m_bindings[k] = action;

    if (!Save(m_fileName)) {
        m_bindings = oldBindings;
        if (hadEntry)
            m_settings.Set(entry, oldValue);
        else
            m_settings.Erase(entry);
        return false;
    }
    return true;
}

char Keymap::GetKey(int action) const
{
    char key = 0;
    if (action < 0 || action >= kActionCount)
        return 0;
    return DecodeKey(action, &key) ? key : 0;
}

int Keymap::GetAction(char key) const
{
    const auto bound = m_bindings.find(LowerCase(key));
    return bound == m_bindings.end() ? -1 : bound->second;
}

void Keymap::CallAction(int action, bool down)
{
    if (!m_style)
        return;
    // Held for the call, in case the operation lets go of the key map.
    SharedPtr<ControlStyle> style = m_style;
    switch (action) {
    case kUp: style->OnUp(down); break;
    case kDown: style->OnDown(down); break;
    case kLeft: style->OnLeft(down); break;
    case kRight: style->OnRight(down); break;
    case kButton1: style->OnButton1(down); break;
    case kButton2: style->OnButton2(down); break;
    case kButton3: style->OnButton3(down); break;
    case kButton4: style->OnButton4(down); break;
    case kButton5: style->OnButton5(down); break;
    case kButton6: style->OnButton6(down); break;
    case kButton7: style->OnButton7(down); break;
    case kButton8: style->OnButton8(down); break;
    default: break;
    }
}

}

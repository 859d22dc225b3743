#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "foundation/files/ConfigFile.h"
#include "world/controls/ControlStyle.h"

#include <map>
#include <string>

namespace Tovu {

// Binds keyboard keys to the direction and button operations of one control
// style. The key file is a ConfigFile whose keys are action numbers ("0" to
// "11") and whose values name keys: empty or missing is the space
// character, one character is that character in lower case, a longer value
// is a decimal character code from 0 to 255 (a rebinding writes codes below
// 10 with a leading zero). Any other value (a code out of that range, a
// sign, anything but digits) binds no key. Held keys do not
// repeat: a key that is down triggers again only after its release.
class Keymap : public Shareable {
public:
    // Action numbers, each calling one control-style operation.
    enum FunctionName {
        kUp = 0,
        kDown = 1,
        kLeft = 2,
        kRight = 3,
        kButton1 = 4,
        kButton2 = 5,
        kButton3 = 6,
        kButton4 = 7,
        kButton5 = 8,
        kButton6 = 9,
        kButton7 = 10,
        kButton8 = 11,
        kActionCount = 12
    };

    // Adds the file's bindings to those held (actions 8 to 10 are not read
    // from files). False, with a message on standard output, when the file
    // cannot be loaded; the bindings then stay as they were.
    bool Load(const std::string& fileName);
    // On success the file name is remembered for rebinding.
    bool Save(const std::string& fileName);

    void SetControlStyle(ControlStyle* style) { m_style = style; }
    SharedPtr<ControlStyle> GetControlStyle() const { return m_style; }

    // True when the key is bound; a bound key calls its operation with
    // down, except for a press of a key that is already down.
    bool OnKey(char key, bool down);
    // Binds the key, which must not be bound yet, to the action in place of
    // the action's old key, and saves the key file under the remembered
    // name. False, with nothing changed, for a bound key, an action out of
    // range or a failed save.
    bool Rebind(char key, int action);
    // The action's key as the key file gives it; 0 when the file's value
    // names no key or the action is out of range.
    char GetKey(int action) const;

    // The action the key is bound to; -1 when it is not bound.
    int GetAction(char key) const;
    const std::string& GetFileName() const { return m_fileName; }

private:
    bool DecodeKey(int action, char* key) const;
    void CallAction(int action, bool down);

    std::map<char, int> m_bindings;
    ConfigFile m_settings;
    std::map<char, bool> m_keyStates;
    std::string m_fileName;
    SharedPtr<ControlStyle> m_style;
};

}

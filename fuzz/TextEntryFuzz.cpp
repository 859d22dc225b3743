// Feeds arbitrary bytes to the one-line text entry as a stream of input:
// the first byte sets the maximum length (0 to 31), then each byte is a key
// pressed, except 0xF0 (the next byte is a length n and the n bytes after
// it are pasted), 0xF1 and 0xF2 (the left and right arrows) and 0xF3 (the
// next byte is a key released). After every input the entered text must
// hold only ASCII letters, digits and spaces, be at most the maximum + 1
// long, and the cursor stay within it; otherwise the target stops.
//
// No letter files exist, so the 3-D text is built without letters.
#include "foundation/core/Singleton.h"
#include "engine/core/SingleEngine.h"
#include "engine/messages/SpecialEvent.h"
#include "gui/screens/EngineStateEnterText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

class FuzzEntry : public Tovu::EngineStateEnterText {
public:
    explicit FuzzEntry(int maxLength) { m_maxLength = maxLength; }
};

bool IsAllowed(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

void Check(const FuzzEntry& entry, int maxLength)
{
    const std::string& text = entry.GetEnteredText();
    if (static_cast<int>(text.size()) > maxLength + 1)
        std::abort();
    for (char c : text) {
        if (!IsAllowed(c))
            std::abort();
    }
    if (entry.GetCursor() < 0 || entry.GetCursor() > static_cast<int>(text.size()))
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int maxLength = data[0] % 32;
    FuzzEntry entry(maxLength);
    entry.SetActive(true);
    size_t i = 1;
    while (i < size) {
        const uint8_t byte = data[i++];
        if (byte == 0xF0 && i < size) {
            const size_t length = data[i++];
            const size_t taken = length < size - i ? length : size - i;
            SpecialEventPaste paste(std::string(reinterpret_cast<const char*>(data + i), taken));
            entry.OnSpecialEvent(&paste);
            i += taken;
        } else if (byte == 0xF1) {
            entry.OnLeft(true);
        } else if (byte == 0xF2) {
            entry.OnRight(true);
        } else if (byte == 0xF3 && i < size) {
            entry.OnKey(static_cast<char>(data[i++]), false);
        } else {
            entry.OnKey(static_cast<char>(byte), true);
        }
        Check(entry, maxLength);
    }
    return 0;
}

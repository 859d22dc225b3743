/*
 * Draws four bytes from the kernel and clears the top bit, which keeps the int from being
 * negative.
 */
#include "server/store/RandomId.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace Tovu {

int MakeRandomId()
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        uint32_t bits = 0;
        const ssize_t count = getrandom(&bits, sizeof(bits), 0);
        if (count != static_cast<ssize_t>(sizeof(bits))) {
            if (count < 0 && errno != EINTR)
                return 0;
            continue;
        }
        // 0 means failure to the caller, so a draw of 0 is repeated.
        const int id = static_cast<int>(bits & 0x7fffffffu);
        if (id != 0)
            return id;
    }
    return 0;
}

}

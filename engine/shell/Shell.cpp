#include "engine/shell/Shell.h"

#include <cstdio>

namespace Tovu {

int RunShell()
{
    std::printf("Tovu Kolbrin\n");
    return 0;
}

}

#include "engine/shell/Shell.h"

int main()
{
    return Tovu::RunShell();
}

/*
 * Holds one process-wide set of archive hooks, built on first use; makeImpl alone decides whether
 * an archive counts as in use.
 */
#include "foundation/files/FileImpl.h"

namespace Tovu {

namespace {

GlueAccess& TheGlueAccess()
{
    static GlueAccess s_access;
    return s_access;
}

}

void SetGlueAccess(const GlueAccess& access)
{
    TheGlueAccess() = access;
}

const GlueAccess& GetGlueAccess()
{
    return TheGlueAccess();
}

bool IsGlueInUse()
{
    return TheGlueAccess().makeImpl != nullptr;
}

}

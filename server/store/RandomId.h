#pragma once

namespace Tovu {

// An id from 1 to INT_MAX out of the system's random source, so that no id
// tells anything of another; 0 when the source fails.
int MakeRandomId();

}

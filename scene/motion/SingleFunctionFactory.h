#pragma once
#include "foundation/core/Factory.h"
#include "scene/motion/Function.h"

#include <string>

namespace Tovu {

// Makes motion functions by type name (Singleton<SingleFunctionFactory>):
// "shm_move", "shm_rotate", "points", "rotate", "blocker", "timed_blocker".
// Create gives a new function the caller owns, null for any other name.
class SingleFunctionFactory : public Factory<Function> {
public:
    SingleFunctionFactory();
};

}

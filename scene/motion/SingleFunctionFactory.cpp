/*
 * Registers one maker per type name on construction, so that motion functions can be created from
 * names.
 */
#include "scene/motion/SingleFunctionFactory.h"

#include "scene/motion/FunctionBlocker.h"
#include "scene/motion/FunctionCtrlPoints.h"

namespace Tovu {

namespace {

// Each instance has the same signature whatever T is, so one table can hold them all.
template <class T>
Function* MakeFunction()
{
    return new T;
}

}

SingleFunctionFactory::SingleFunctionFactory()
{
    Add("shm_move", &MakeFunction<FunctionSimple>);
    Add("shm_rotate", &MakeFunction<FunctionSimpleRotation>);
    Add("points", &MakeFunction<FunctionCtrlPoints>);
    Add("rotate", &MakeFunction<FunctionRotate>);
    Add("blocker", &MakeFunction<FunctionBlocker>);
    Add("timed_blocker", &MakeFunction<FunctionTimedBlocker>);
}

}

#include "gui/screens/QuitToNextState.h"

#include "foundation/core/Singleton.h"
#include "engine/core/EngineState.h"
#include "engine/core/SingleEngine.h"

#include <algorithm>
#include <vector>

namespace Tovu {

void PassQuitToNextState(EngineState& screen)
{
    // The screens that have had the quit being handed on, first the one the
    // engine told.
    static std::vector<const EngineState*> s_told;
    const SharedPtr<EngineState> next = Singleton<SingleEngine>::Instance()->GetEngineState(screen.GetNextState());
    if (!next || next.GetPtr() == &screen)
        return;
    if (std::find(s_told.begin(), s_told.end(), next.GetPtr()) != s_told.end())
        return;
    s_told.push_back(&screen);
    next->OnQuit();
    s_told.pop_back();
}

}

#include "gui/screens/QuitToNextState.h"

#include "foundation/core/Singleton.h"
#include "engine/core/EngineState.h"
#include "engine/core/SingleEngine.h"

#include <algorithm>
#include <vector>

namespace Tovu {

void PassQuitToNextState(EngineState& screen)
{
    // The screens whose quit is being passed on, outermost first.
    static std::vector<const EngineState*> s_passing;
    if (std::find(s_passing.begin(), s_passing.end(), &screen) != s_passing.end())
        return;
    const SharedPtr<EngineState> next = Singleton<SingleEngine>::Instance()->GetEngineState(screen.GetNextState());
    if (!next || next.GetPtr() == &screen)
        return;
    s_passing.push_back(&screen);
    next->OnQuit();
    s_passing.pop_back();
}

}

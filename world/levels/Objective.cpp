/*
 * Reads, writes and tests a condition made of an operator and a list of (object id, state) pairs.
 * Load and Save share one layout: the operator word, the number of pairs, then the pairs. IsMet
 * looks the ids up in the engine as it goes and compares current states, so its answer can change
 * from call to call.
 */
#include "world/levels/Objective.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "engine/objects/GameObject.h"

#include <string>

namespace Tovu {

bool Objective::Load(File* file)
{
    std::string op;
    if (!file->GetDataLine(op))
        op.clear();
    if (op == "and") {
        m_operator = kAnd;
    } else if (op == "or") {
        m_operator = kOr;
    } else {
        file->ReportError("Expected operator, e.g. \"and\".");
        return false;
    }
    int count = 0;
    if (!file->GetInteger(count)) {
        file->ReportError("Expected number of objective pairs.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        int id = 0;
        if (!file->GetInteger(id)) {
            file->ReportError("Expected game object ID in objective.");
            return false;
        }
        int state = 0;
        if (!file->GetInteger(state)) {
            file->ReportError("Expected state ID in objective.");
            return false;
        }
        m_pairs.emplace_back(id, state);
    }
    return true;
}

// Each step runs only while isWritten still holds, so the first failed write stops the rest.
bool Objective::Save(File* file)
{
    bool isWritten = file->WriteComment("// Objective: operator");
    isWritten = isWritten && file->Write(m_operator == kAnd ? "and" : "or");
    isWritten = isWritten && file->WriteComment("// Objective: no of pairs, then (game id, state) pairs");
    isWritten = isWritten && file->WriteInteger(static_cast<int>(m_pairs.size()));
    for (const auto& pair : m_pairs)
        isWritten = isWritten && file->WriteInteger(pair.first) && file->WriteInteger(pair.second);
    return isWritten;
}

bool Objective::IsMet(bool failIfMissing)
{
    if (m_pairs.empty())
        return true;
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    for (const auto& pair : m_pairs) {
        SharedPtr<GameObject> object = engine->GetGameObject(pair.first);
        if (!object) {
            if (failIfMissing)
                return false;
            continue;
        }
        const bool inState = object->GetState() == pair.second;
        if (m_operator == kAnd && !inState)
            return false;
        if (m_operator == kOr && inState)
            return true;
    }
    // Reached when no pair settled the matter: under "and" nothing was out of state, under "or"
    // nothing was in it. With pairs (4, 2) and (7, 1), object 4 in state 3 and object 7 in state
    // 1, "and" fails at the first pair and "or" is met at the second. If every object is missing
    // and skipped, "and" is met and "or" is not.
    return m_operator == kAnd;
}

void Objective::ReplaceId(int oldId, int newId)
{
    for (auto& pair : m_pairs) {
        if (pair.first == oldId)
            pair.first = newId;
    }
}

}

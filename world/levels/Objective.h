#pragma once
#include <utility>
#include <vector>

namespace Tovu {

class File;

// A condition over the states of game objects: every listed object in its
// state ("and"), or at least one of them ("or").
class Objective {
public:
    static constexpr int kAnd = 0;
    static constexpr int kOr = 1;

    // The pairs read are appended to any already held.
    bool Load(File* file);
    bool Save(File* file);
    // An object missing from the registry fails the objective with
    // failIfMissing, and is skipped without it. No pairs: met.
    bool IsMet(bool failIfMissing);
    void ReplaceId(int oldId, int newId);

    const std::vector<std::pair<int, int>>& GetPairs() const { return m_pairs; }
    int GetOperator() const { return m_operator; }

private:
    std::vector<std::pair<int, int>> m_pairs; // (game object id, state)
    int m_operator = kAnd;
};

}

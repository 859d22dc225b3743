/*
 * Turns each collision callback of a pet into a line in a log, which several pets can share to
 * show who met whom and in what order. The log is borrowed, so it has to outlive the last
 * collision.
 */
#pragma once
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "zoo/pets/Pet.h"
#include "zoo/pets/PetStats.h"

#include <functional>
#include <string>
#include <vector>

namespace Tovu {

// A herbivore that lists the objects it is told it meets.
class MeetingPet : public Veg {
public:
    explicit MeetingPet(int id, float x, std::vector<std::string>* log) : m_log(log)
    {
        SetId(id);
        // Hatched, so that it notices what is near.
        AddStage(SharedPtr<PetStage>(new PetStage("egg")));
        AddStage(SharedPtr<PetStage>(new PetStage("grown")));
        SetStage(1);
        Orientation at;
        at.SetVertex(VertexBase(x, 0, -10));
        SetOrientation(at);
    }
    const BoundingSphere* GetBoundingSphere() override { return &sphere; }
    void OnObjectCollision(GameObject* other) override
    {
        m_log->push_back(std::to_string(GetId()) + " meets " + std::to_string(other->GetId()));
        // Called after the line is logged, so the entry stands whatever the callback removes; an
        // empty std::function would throw if called.
        if (onMeet)
            onMeet(other);
    }

    BoundingSphere sphere;
    std::function<void(GameObject*)> onMeet;

private:
    std::vector<std::string>* m_log;
};

}

#include "world/objects/Controller.h"
#include "world/objects/Water.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Matrix.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/Vec2.h"
#include "foundation/math/VertexBase.h"
#include "foundation/math/WallPoly.h"
#include "engine/core/LoadStep.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "world/objects/FreeMovingGameObject.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Tovu {

namespace {

// The floor height when no floor lies in the search band.
constexpr float kNoFloor = -1000.0f;
// Closer to the floor than this counts as standing on it.
constexpr float kOnFloorTolerance = 0.001f;
// A surface whose normal points further down than this is a ceiling.
constexpr float kCeilingNormalY = -0.7f;
constexpr double kPi = 3.14159265358979323846;

// Read at load; until then the configuration's defaults.
float s_maxStepHeight = 1.6f;
float s_smallestReverseDist = 0.04f;
float s_smallestReverseDistFalling = 0.4f;
float s_smallestDotProduct = 0.002f;

// Loading reads the settings above.
const bool s_settingsPluggedIn = (GetLoadStepHooks().loadControllerSettings = &Controller::LoadSettings, true);

// Read the first time a push back needs it.
float PushBackDistMult()
{
    static const float s_mult = Engine()->GetConfigFloat("push-back-dist-mult");
    return s_mult;
}

// The play area's bounds, read the first time a character is clamped.
struct Bounds {
    float minX;
    float maxX;
    float minZ;
    float maxZ;
};

const Bounds& PlayBounds()
{
    static const Bounds s_bounds = {Engine()->GetConfigFloat("bound_min_x"), Engine()->GetConfigFloat("bound_max_x"),
                                    Engine()->GetConfigFloat("bound_min_z"), Engine()->GetConfigFloat("bound_max_z")};
    return s_bounds;
}

// A list for the walls hit in one collision step, lent for the step and
// kept with its storage for the next, so that a steady frame allocates
// nothing. Each nesting depth has a list of its own, so an override that
// moves another object from inside a push back does not clear the list of
// the step that called it. Main thread only.
class WallsHitList {
public:
    WallsHitList()
    {
        if (s_depth == s_lists.size())
            s_lists.push_back(MakeWallsHitList());
        m_list = &s_lists[s_depth++];
        m_list->clear();
    }
    ~WallsHitList() { --s_depth; }
    WallsHitList(const WallsHitList&) = delete;
    WallsHitList& operator=(const WallsHitList&) = delete;

    WallPolys& Get() { return *m_list; }

private:
    // A deque keeps the lists where they are while it grows.
    static std::deque<WallPolys> s_lists;
    static size_t s_depth;
    WallPolys* m_list;
};

std::deque<WallPolys> WallsHitList::s_lists;
size_t WallsHitList::s_depth = 0;

// Moves the object on the ground plane, keeping its height and rotations.
void SetGroundPosition(FreeMovingGameObject* object, float x, float z)
{
    Orientation moved = *object->GetOrientation();
    moved.SetVertex(VertexBase(x, moved.GetY(), z));
    object->SetOrientation(moved);
}

}

void Controller::LoadSettings()
{
    SingleEngine* engine = Engine();
    s_maxStepHeight = engine->GetConfigFloat("max_step_height");
    s_smallestReverseDist = engine->GetConfigFloat("smallest_reverse_dist");
    s_smallestReverseDistFalling = engine->GetConfigFloat("smallest_reverse_dist_falling");
    s_smallestDotProduct = engine->GetConfigFloat("smallest_dot_product");
}

float Controller::GetMaxStepHeight()
{
    return s_maxStepHeight;
}

void Controller::HandleFloor(FreeMovingGameObject* object, float fallTolerance)
{
    const Orientation* orientation = object->GetOrientation();
    const float x = orientation->GetX();
    const float z = orientation->GetZ();
    const float y0 = orientation->GetY();

    const float band = std::max(1.0f, 0.25f * std::fabs(object->GetVerticalVel()));
    // On the ground the vertical speed only carries the widening of the
    // search band from the frame that stepped to this one: used, it goes.
    if (!object->IsFalling())
        object->SetVerticalVel(0);

    float floor = kNoFloor;
    if (const HeightPoly* poly = object->GetHeights()->GetHeightPolyBetween(x, y0 + band, y0 - band, z))
        floor = poly->GetY(x, z);

    // An object in water floats half a unit under the surface when that is
    // above both the object and its floor.
    if (const Water* water = object->GetWater()) {
        const float level = water->GetHeight() - 0.5f;
        if (level > y0 && level > floor) {
            object->SetY(level);
            object->SetFalling(false);
            return;
        }
    }

    const float y = y0;
    if (!object->IsFalling()) {
        if (std::fabs(y - floor) < kOnFloorTolerance) {
            // Standing on it.
        } else if (y > floor + fallTolerance) {
            object->SetFalling(true);
            object->SetLandingHeight(floor);
            object->SetFallStartHeight(y);
        } else {
            object->SetY(floor);
        }
    } else if (!(floor < y)) {
        object->SetY(floor);
        object->HitGround();
        if (!object->IsFalling())
            object->RecalcHeadingVector();
    } else if (y <= object->GetLandingHeight() && floor < object->GetLandingHeight()) {
        object->SetLandingHeight(floor);
    }

    // A step leaves the speed of the step, which widens the next frame's
    // band. A frame without time has no speed to give.
    const float dt = Engine()->GetDeltaTime();
    if (object->GetVerticalVel() == 0 && object->GetY() != y0 && dt > 0)
        object->SetVerticalVel((object->GetY() - y0) / dt);
}

void Controller::CollideWithWalls(FreeMovingGameObject* object, float fallTolerance)
{
    BeginCollision(object);

    const Orientation* orientation = object->GetOrientation();
    const float x0 = orientation->GetX();
    const float y0 = orientation->GetY();
    const float z0 = orientation->GetZ();
    const BoundingSphere* sphere = object->GetBoundingSphere();
    const bool hasSphere = sphere != nullptr;
    const BoundingSphere oldSphere = hasSphere ? *sphere : BoundingSphere();

    object->Move();
    object->RecalcTransform(IdentityMatrix());
    HandleFloor(object, fallTolerance);

    float x1 = orientation->GetX();
    const float y1 = orientation->GetY();
    float z1 = orientation->GetZ();
    sphere = object->GetBoundingSphere();
    if (!hasSphere || !sphere)
        return;
    const BoundingSphere newSphere = *sphere;
    if (oldSphere == newSphere)
        return;

    WallsHitList hit;
    WallPolys& walls = hit.Get();
    object->GetHeights()->GetWallsHit(oldSphere, newSphere, walls);
    if (walls.empty())
        return;
    std::sort(walls.begin(), walls.end(), PlaneLessThan);
    walls.erase(std::unique(walls.begin(), walls.end()), walls.end());

    // Rising into a ceiling: no push back this frame.
    const auto ceiling = std::find_if(walls.begin(), walls.end(),
                                      [](const WallPoly& wall) { return wall.GetB() < kCeilingNormalY; });
    if (ceiling != walls.end() && !(y1 < y0))
        return;

    if (walls.size() == 1)
        PushBackFromWall(object, &walls[0], x0, z0, x1, z1, &x1, &z1);
    else
        PushBackFromWalls(object, &walls, x0, z0, x1, z1, &x1, &z1);
    SetGroundPosition(object, x1, z1);
}

void Controller::PushBackFromWall(FreeMovingGameObject* object, const WallPoly* wall, float oldX, float oldZ,
                                  float newX, float newZ, float* outX, float* outZ)
{
    *outX = newX;
    *outZ = newZ;
    VertexBase normal = wall->GetNormal();
    if (normal.SquaredLength() == 0)
        return;
    normal.Normalize();
    const float dx = newX - oldX;
    const float dz = newZ - oldZ;
    if (dx == 0 && dz == 0)
        return;
    const float length = std::sqrt(dx * dx + dz * dz);
    Vec2 normal2(normal.x, normal.z);
    Vec2 direction(dx, dz);
    if (!normal2.Normalize() || !direction.Normalize())
        return;
    const float approach = -normal2.DotProduct(direction);
    if (approach < 0)
        return;
    const float distance = std::max(s_smallestDotProduct, approach) * length;
    float push = std::max(s_smallestReverseDist, distance * PushBackDistMult());
    if (object->IsFalling())
        push = std::max(s_smallestReverseDistFalling, push);
    *outX = newX + push * normal.x;
    *outZ = newZ + push * normal.z;
}

void Controller::PushBackFromWalls(FreeMovingGameObject* object, const std::vector<WallPoly>* walls, float oldX,
                                   float oldZ, float newX, float newZ, float* outX, float* outZ)
{
    *outX = newX;
    *outZ = newZ;
    for (const WallPoly& wall : *walls)
        PushBackFromWall(object, &wall, oldX, oldZ, *outX, *outZ, outX, outZ);
}

bool Controller::HitsWall(FreeMovingGameObject* object, const BoundingSphere* from, const BoundingSphere* to)
{
    if (!from || !to)
        return false;
    return object->GetHeights()->Intersects(*from, *to);
}

void Controller::PushBackAndTurn(FreeMovingGameObject* object, const WallPoly* wall, float oldX, float oldZ,
                                 float newX, float newZ, float* outX, float* outZ)
{
    PushBackFromWall(object, wall, oldX, oldZ, newX, newZ, outX, outZ);
    const VertexBase normal = wall->GetNormal();
    float wallAngle = static_cast<float>(std::atan2(normal.x, normal.z) * 180.0 / kPi);
    if (wallAngle < 0)
        wallAngle += 360;
    Orientation turned = *object->GetOrientation();
    const float h = turned.GetYRot() - 180;
    float diff = h - wallAngle;
    if (diff < 0)
        diff += 360;
    turned.SetYRot(h - 2 * diff);
    object->SetOrientation(turned);
}

void CharacterControl::Update(FreeMovingGameObject* object)
{
    CollideWithWalls(object, GetMaxStepHeight());

    const Bounds& bounds = PlayBounds();
    const Orientation* orientation = object->GetOrientation();
    const float x = std::min(std::max(orientation->GetX(), bounds.minX), bounds.maxX);
    const float z = std::min(std::max(orientation->GetZ(), bounds.minZ), bounds.maxZ);
    SetGroundPosition(object, x, z);

    // Standing inside walls: out along their summed normals.
    const BoundingSphere* sphere = object->GetBoundingSphere();
    if (!sphere)
        return;
    const BoundingSphere still = *sphere;
    WallsHitList hit;
    WallPolys& walls = hit.Get();
    object->GetHeights()->GetWallsHit(still, still, walls);
    if (walls.empty())
        return;
    const float d = std::sqrt(walls[0].SquareDistance(still.GetCentre()));
    VertexBase direction;
    for (const WallPoly& wall : walls)
        direction += wall.GetNormal();
    NormalizeNonZero(direction);
    const float r = still.GetRadius();
    if (d < r)
        SetGroundPosition(object, orientation->GetX() + direction.x * (r - d),
                          orientation->GetZ() + direction.z * (r - d));
}

void FallDownController::Update(FreeMovingGameObject* object)
{
    object->Move();
    HandleFloor(object, GetMaxStepHeight());
}

void FallDownController::HandleFloor(FreeMovingGameObject* object, float fallTolerance)
{
    if (object->IsFalling()) {
        Controller::HandleFloor(object, fallTolerance);
        return;
    }
    // A resting object is not stepped, so the speed a landing left it has
    // no next frame to widen: it goes at once.
    object->SetVerticalVel(0);
}

}

#include "gameflow/states/ZooPlayStandIns.h"

#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/Orientation.h"
#include "zoo/player/PetPlayer.h"

#include <cstdlib>

namespace Tovu {

namespace {

const VertexBase kEye(0, 21, 27);
const VertexBase kLookAt(0, 0, -3);

}

int StandInPetCamera::NewCameraId()
{
    static int s_next = std::atoi(Singleton<SingleEngine>::Instance()->GetConfigValue("camera_id").c_str());
    return s_next++;
}

void StandInPetCamera::Update()
{
    Orientation eye;
    eye.SetVertex(kEye);
    SetOrientation(eye);
    m_lookAt = kLookAt;
}

bool StandInPetSky::Load()
{
    if (!m_light.Load("Normal.lite")) {
        Singleton<SingleEngine>::Instance()->ReportError("Failed to load sky lighting.");
        return false;
    }
    return true;
}

void StandInRoadAction::Do(bool)
{
    if (PetPlayer* keeper = GetPetPlayer())
        keeper->DoAction();
}

}

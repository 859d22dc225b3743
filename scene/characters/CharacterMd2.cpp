#include "scene/characters/CharacterMd2.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "engine/core/SingleEngine.h"
#include "scene/characters/SingleCharacterManager.h"

#include <algorithm>

namespace Tovu {

namespace {

// Frames advance at most ten times a second.
constexpr float kFrameStepSeconds = 0.1f;

}

CharacterMd2::CharacterMd2() = default;

CharacterMd2::CharacterMd2(const CharacterMd2& other) = default;

CharacterMd2::~CharacterMd2() = default;

bool CharacterMd2::Load(File& file)
{
    std::string meshName;
    if (!file.GetDataLine(meshName)) {
        file.ReportError("Expected MD2 mesh name.");
        return false;
    }
    m_model = Singleton<SingleCharacterManager>::Instance()->GetMesh(meshName);
    if (!m_model) {
        file.ReportError("Bad mesh name for MD2 character.");
        return false;
    }
    return true;
}

void CharacterMd2::Draw() const
{
    // An animation without frames starts at -1, and a queued index may name
    // no animation at all: whatever the frame numbers say, only frames the
    // model has are drawn.
    if (!m_model || m_model->GetNumFrames() <= 0)
        return;
    const int lastFrame = m_model->GetNumFrames() - 1;
    BindSkin();
    const float t = m_isPaused ? 0.0f : std::min(1.0f, 10.0f * m_timeSinceFrameStep);
    m_model->DrawFrames(std::clamp(int(m_previousFrame), 0, lastFrame), std::clamp(int(m_currentFrame), 0, lastFrame),
                        t);
}

void CharacterMd2::Update()
{
    if (m_isPaused || !m_model)
        return;
    m_timeSinceFrameStep += Singleton<SingleEngine>::Instance()->GetDeltaTime();
    if (m_timeSinceFrameStep <= kFrameStepSeconds)
        return;
    // The excess is dropped: at low frame rates one step per update.
    m_timeSinceFrameStep = 0.0f;
    m_previousFrame = m_currentFrame;
    ++m_currentFrame;

    const int start = m_model->GetAnimationStartFrame(m_anim);
    const int count = m_model->GetAnimationFrameCount(m_anim);
    if (m_currentFrame - start < count)
        return;
    if (!m_animQueue.empty()) {
        const int next = m_animQueue.front();
        m_animQueue.pop_front();
        SetAnim(next);
    } else if (IsAnimRepeating()) {
        // The previous frame stays the last one, so the loop blends from the
        // last frame into the first.
        m_currentFrame = start;
    } else if (IsAnimFrozen()) {
        m_currentFrame = start + count - 1;
        m_previousFrame = m_currentFrame;
    } else {
        // Back to the last frame, blending from it into "stand"; when "stand"
        // itself has ended, SetAnim does nothing and the last frame is held.
        --m_currentFrame;
        SetAnim(GetAnimId("stand"));
    }
}

bool CharacterMd2::Hook6()
{
    return false;
}

void CharacterMd2::SetAnimPain()
{
    SetAnim(GetAnimId("paina"));
}

void CharacterMd2::SetAnimDeath()
{
    SetAnim(GetAnimId("deatha"));
}

void CharacterMd2::SetAnimStand()
{
    SetAnim(m_model ? m_model->GetStandIndex() : 0);
}

void CharacterMd2::SetAnimWalk()
{
    const int walk = m_model ? m_model->GetWalkIndex() : 0;
    if (walk != m_anim)
        SetAnim(walk);
}

void CharacterMd2::SetAnimRun()
{
    // Index 0 stands for a model without "run" as well as for one whose first
    // animation it is; both walk.
    const int run = m_model ? m_model->GetRunIndex() : 0;
    if (run == m_anim)
        return;
    SetAnim(run != 0 ? run : m_model ? m_model->GetWalkIndex() : 0);
}

void CharacterMd2::SetAnimJump()
{
    SetAnim(GetAnimId("jump"));
}

void CharacterMd2::SetAnimWalkAlt()
{
    SetAnim(GetAnimId("walk"));
}

bool CharacterMd2::IsAnimRepeating() const
{
    return m_model && m_anim >= 0 && m_anim < Md2Model::kFlagCount && m_model->IsRepeating(m_anim);
}

bool CharacterMd2::IsAnimFrozen() const
{
    return m_model && m_anim >= 0 && m_anim < Md2Model::kFlagCount && m_model->IsFrozen(m_anim);
}

void CharacterMd2::SetAnim(int index)
{
    if (index == m_anim)
        return;
    m_anim = index;
    m_previousFrame = m_currentFrame;
    m_currentFrame = m_model ? m_model->GetAnimationStartFrame(index) : 0;
    m_animName = GetAnimName(index);
}

std::string CharacterMd2::GetAnimName(int index) const
{
    if (!m_model || index < 0 || index >= m_model->GetNumAnimations())
        return std::string();
    return m_model->GetAnimationName(index);
}

int CharacterMd2::GetAnimId(const std::string& name) const
{
    return m_model ? m_model->GetAnimationIndex(name) : 0;
}

void CharacterMd2::ResetAnimation()
{
    m_anim = 0;
    m_animName = "<never set?>";
    m_currentFrame = 0;
    m_previousFrame = 0;
    m_timeSinceFrameStep = 0.0f;
}

}

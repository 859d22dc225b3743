/*
 * Draws a line of 3-D text through a camera and light of its own and counts time towards a
 * time-out. SetText builds the line and moves the camera to suit its length; Draw sets up the
 * view, draws the line and then advances the clock. DrawCachedText is separate: it sets up no view
 * and draws under whatever matrix is current.
 */
#include "gui/screens/EngineStateText.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComposite.h"
#include "scene/text/SingleTextFactory.h"
#include "world/cameras/FirstPersonCamera.h"

#include <string_view>

namespace Tovu {

namespace {

constexpr float kCameraStartZ = 8.0f;
// The camera stands this far beyond the length of the longest line.
constexpr float kCameraMargin = 2.0f;
constexpr float kCameraYRot = 180.0f;

Orientation CameraAt(float z)
{
    Orientation orientation;
    orientation.SetVertex(VertexBase(0.0f, 0.0f, z));
    orientation.SetYRot(kCameraYRot);
    return orientation;
}

}

EngineStateText::EngineStateText() : m_camera(new FirstPersonCamera)
{
    m_camera->SetOrientation(CameraAt(kCameraStartZ));
}

EngineStateText::~EngineStateText() = default;

void EngineStateText::SetActive(bool active)
{
    // The clock restarts on leaving as well as on entering, the light only on entering.
    SetElapsedTime(0.0f);
    if (active)
        m_light.Reset();
}

void EngineStateText::DrawCamera()
{
    m_camera->Update();
    m_camera->Draw();
}

void EngineStateText::Draw()
{
    TovuGL::PushMatrix();
    DrawCamera();
    m_light.Draw();
    m_sceneOrientation.Draw();
    if (m_textComposite) {
        // The inner pair keeps the raise to the text alone; the outer pair gives the caller its
        // matrix back.
        TovuGL::PushMatrix();
        TovuGL::Translate(0.0f, m_textHeight, 0.0f);
        m_textComposite->Draw();
        TovuGL::PopMatrix();
    }
    TovuGL::PopMatrix();

    SetElapsedTime(GetElapsedTime() + Singleton<SingleEngine>::Instance()->GetDeltaTime());
    // Strictly greater, so a time exactly at the limit does not time out yet.
    if (GetElapsedTime() > GetTimeLimit())
        OnTimeout();
}

void EngineStateText::Draw2d() {}

void EngineStateText::OnTimeout() {}

void EngineStateText::SetText(const char* text)
{
    // The whole text is one line, not split; of n lines line i would stand
    // at z = -0.5 n + i, so the one line stands at -0.5.
    const std::string line = text ? text : "";
    SharedPtr<SolidComposite> composite(new SolidComposite);
    SharedPtr<SolidComponent> solid = Singleton<SingleTextFactory>::Instance()->Create(line, nullptr, true, 1.0f);
    solid->GetOrientation().SetVertex(VertexBase(0.0f, 0.0f, -0.5f));
    composite->AddComponent(solid);
    m_textComposite = composite;
    // A line of 20 characters puts the camera at z = 22, one of 5 at z = 7, nearer than the
    // starting distance of 8.
    m_camera->SetOrientation(CameraAt(static_cast<float>(line.size()) + kCameraMargin));
}

void EngineStateText::DrawBackground()
{
    // Without depth writes the quad cannot hide anything drawn after it; they must be switched on
    // again for the solids that follow.
    TovuGL::SetDepthMask(false);
    m_background.Draw(-3.0f, -3.0f, 19.0f, 28.0f);
    TovuGL::SetDepthMask(true);
}

void EngineStateText::DrawCachedText(const char* text)
{
    const std::string_view key = text ? text : "";
    auto found = m_textCache.find(key);
    if (found == m_textCache.end()) {
        SharedPtr<SolidComponent> solid =
            Singleton<SingleTextFactory>::Instance()->Create(std::string(key), nullptr, true, 1.0f);
        // Entries are not removed here, so each different string keeps its solid as long as the
        // screen lives.
        found = m_textCache.emplace(std::string(key), solid).first;
    }
    found->second->Draw();
}

}

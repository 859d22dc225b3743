#pragma once
#include "world/cameras/Camera.h"
#include "world/controls/ControlStyle.h"
#include "engine/core/DayNightSkyBase.h"
#include "world/objects/Platform.h"
#include "world/objects/VisibleGameObject.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Tovu {

// Recording probes for what the running-game states call: each writes the
// calls it receives into a shared log as "<name>:<Call>", so that a test
// reads them in order among the renderer's calls (a recording renderer's
// log serves well).

class ProbeCamera : public Camera {
public:
    ProbeCamera(std::vector<std::string>* log, const std::string& name) : m_log(log), m_name(name) {}
    void Draw() override { m_log->push_back(m_name + ":Draw"); }
    void SetView() override { m_log->push_back(m_name + ":SetView"); }
    void Update() override { m_log->push_back(m_name + ":Update"); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

class ProbeSky : public DayNightSkyBase {
public:
    explicit ProbeSky(std::vector<std::string>* log) : m_log(log) {}
    void SetLighting() override { m_log->push_back("sky:SetLighting"); }
    void Draw() override { m_log->push_back("sky:Draw"); }
    void Update() override { m_log->push_back("sky:Update"); }

private:
    std::vector<std::string>* m_log;
};

// Logs every input and update call with its arguments, as "<name>:OnUp(1)"
// or "<name>:OnJoyX(0.25)".
class ProbeControlStyle : public ControlStyle {
public:
    ProbeControlStyle(std::vector<std::string>* log, const std::string& name) : m_log(log), m_name(name) {}

    void OnButton1(bool down) override { Record("OnButton1", down); }
    void OnButton2(bool down) override { Record("OnButton2", down); }
    void OnButton3(bool down) override { Record("OnButton3", down); }
    void OnUp(bool down) override { Record("OnUp", down); }
    void OnDown(bool down) override { Record("OnDown", down); }
    void OnLeft(bool down) override { Record("OnLeft", down); }
    void OnRight(bool down) override { Record("OnRight", down); }
    void OnJoyX(float x) override { Record("OnJoyX(" + Number(x) + ")"); }
    void OnJoyY(float y) override { Record("OnJoyY(" + Number(y) + ")"); }
    void OnMousePos(int x, int y) override { Record("OnMousePos(" + std::to_string(x) + "," + std::to_string(y) + ")"); }
    void OnMouseButton(bool down, bool ctrl, bool shift) override
    {
        Record(std::string("OnMouseButton(") + Flag(down) + "," + Flag(ctrl) + "," + Flag(shift) + ")");
    }
    void Update() override { Record("Update"); }

private:
    static const char* Flag(bool b) { return b ? "1" : "0"; }
    static std::string Number(float f)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", f);
        return text;
    }
    void Record(const std::string& call) { m_log->push_back(m_name + ":" + call); }
    void Record(const char* call, bool down) { Record(std::string(call) + "(" + Flag(down) + ")"); }

    std::vector<std::string>* m_log;
    std::string m_name;
};

// A room object over a visible-object base (VisibleGameObject or Platform)
// that logs what the running state asks of it as "<id>:<Call>". It has a
// bounding sphere and a placement at the same point, a collision volume the
// test fills (one even while empty, unless the test says it has no solid),
// and says whether it is visible as the test chooses.
template <class Base>
class ProbeObject : public Base {
public:
    ProbeObject(std::vector<std::string>* log, int id, bool earlyPass = false) : m_log(log)
    {
        this->SetId(id);
        this->SetEarlyPass(earlyPass);
    }

    void Draw() override { Record("Draw"); }
    const BoundingSphere* GetBoundingSphere() override { return &sphere; }
    void RecalcTransform(const Matrix&) override {}
    const char* GetTypeName() override { return "probe"; }
    bool Save(File*) override { return true; }
    Orientation* GetOrientation() override { return &orientation; }
    bool IsVisible() override { return isVisible; }
    void Update() override { Record("Update"); }
    void DrawShadow() override { Record("Shadow"); }
    void RefreshHeights() override { Record("RefreshHeights"); }
    void RecalcCollisionVolume() override { Record("RecalcCollisionVolume"); }
    void OnRoomEntry() override { Record("OnRoomEntry"); }
    void OnObjectCollision(GameObject* other) override
    {
        Record("Meets(" + std::to_string(other ? other->GetId() : -1) + ")");
    }

    void PlaceAt(float x, float y, float z, float radius = 1.0f)
    {
        sphere = BoundingSphere(x, y, z, radius);
        orientation.SetVertex(VertexBase(x, y, z));
    }

    BoundingSphere sphere{0, 0, 0, 1};
    Orientation orientation;
    bool isVisible = true;
    bool hasCollisionSolid = true;

protected:
    bool HasCollisionSolid() const override { return hasCollisionSolid; }

private:
    void Record(const std::string& call) { m_log->push_back(std::to_string(this->GetId()) + ":" + call); }

    std::vector<std::string>* m_log;
};

using ProbeVisible = ProbeObject<VisibleGameObject>;
using ProbePlatform = ProbeObject<Platform>;

}

#pragma once
#include "world/effects/Effect.h"
#include "foundation/core/SharedPtr.h"
#include "scene/solids/SolidComponent.h"

#include <vector>

namespace Tovu {

// A burst of copies of one solid flying out from a point. The effect file
// (text, no version line) holds one value a line: the solid's file name, the
// number of particles, the maximum particle velocity and the maximum particle
// time. Particles live 6 seconds whatever the file says.
//
// After a reset each velocity component lies in [-0.25, 0.25) times the
// maximum velocity. Every drawn frame a particle sinks a little faster
// (0.01 x dt) and moves by its velocity once, not scaled by the time step;
// its y velocity counts downwards. The effect counts as finished from the
// first draw in which no particle was left running.
class ExplosionEffect : public Effect {
public:
    struct Particle {
        float vx = 0.0f, vy = 0.0f, vz = 0.0f;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        SharedPtr<SolidComponent> solid;
        float life = 0.0f;  // the age after which the particle ends
        float age = 0.0f;   // seconds since the last reset
        bool isFinished = true;
    };

    // Files naming more particles than this are refused.
    static constexpr int kMaxParticles = 10000;
    static constexpr float kParticleLife = 6.0f;

    bool Load(const std::string& fileName) override;
    void Draw() override;
    void Reset(const VertexBase& position) override;

    // Empties the particle list, then adds count finished particles at the
    // origin holding the solid, and stores the maximum velocity. maxTime is
    // not used.
    virtual void Init(int count, const SharedPtr<SolidComponent>& solid, float maxVelocity, float maxTime);

    bool IsFinished() const { return m_isFinished; }
    const std::vector<Particle>& GetParticles() const { return m_particles; }

protected:
    std::vector<Particle> m_particles;
    bool m_isFinished = false;
    float m_maxVelocity = 0.0f;
};

// An explosion whose particles are drawn in turn in four colours. One colour
// list serves every multicolour effect of the process, so the colours carry
// on from one Init to the next.
class ExplosionEffectMulticolour : public ExplosionEffect {
public:
    // Adds count particles to those already there (the list is not
    // emptied), each holding the solid wrapped in the next colour, and
    // stores the maximum velocity.
    void Init(int count, const SharedPtr<SolidComponent>& solid, float maxVelocity, float maxTime) override;

    // Back to the program-start colour list: the next particle made takes
    // the list's second colour, as the process's first one does.
    static void ResetColourCycle();
};

}

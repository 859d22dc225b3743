/*
 * Plays a burst of solids flying out from a point. Load reads the settings from a text file and
 * hands them to Init, which makes the particles in the finished state. Nothing shows until Reset
 * puts them at a position with fresh random velocities; from then on each Draw ages, moves and
 * draws the running ones. The multicolour variant replaces only Init and takes its solids from a
 * colour list shared by the whole process.
 */
#include "world/effects/ExplosionEffect.h"

#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/math/VertexBase.h"
#include "foundation/render/TovuGL.h"
#include "scene/solids/SolidComponent.h"
#include "scene/text/TextColourizer.h"

#include <cstdlib>
#include <memory>

namespace Tovu {

namespace {

// rand() scaled into [0, 1).
float RandomFraction()
{
    // The 1.0 makes the sum a double; RAND_MAX + 1 in int could overflow.
    return static_cast<float>(std::rand() / (RAND_MAX + 1.0));
}

float RandomComponent(float maxVelocity)
{
    // Centres the fraction on zero: with a maximum velocity of 2, a fraction of 0 gives -0.5 and
    // 0.75 gives 0.25.
    return (RandomFraction() * 0.5f - 0.25f) * maxVelocity;
}

// The colours of every multicolour explosion, made at the first Init.
std::unique_ptr<TextColourizerColourList> s_list;

TextColourizerColourList* SharedColourList()
{
    if (!s_list) {
        s_list.reset(new TextColourizerColourList);
        s_list->AddColour(Colour(1.0f, 0.5f, 0.5f, 1.0f));
        s_list->AddColour(Colour(0.5f, 1.0f, 0.5f, 1.0f));
        s_list->AddColour(Colour(1.0f, 1.0f, 0.5f, 1.0f));
        s_list->AddColour(Colour(0.5f, 1.0f, 1.0f, 1.0f));
    }
    // The list stays owned by s_list, so the pointer must not be kept beyond a ResetColourCycle.
    return s_list.get();
}

// The particle's isFinished keeps its default of true, so Draw skips it until Reset starts it.
ExplosionEffect::Particle FinishedParticle(const SharedPtr<SolidComponent>& solid)
{
    ExplosionEffect::Particle particle;
    particle.solid = solid;
    particle.life = ExplosionEffect::kParticleLife;
    return particle;
}

}

bool ExplosionEffect::Load(const std::string& fileName)
{
    File file(false, File::kImplGlue);
    if (!file.OpenRead(fileName)) {
        file.ReportError("Failed to open explosion effect file.");
        return false;
    }
    std::string solidName;
    if (!file.GetDataLine(solidName)) {
        file.ReportError("Expected Solid name.");
        return false;
    }
    const SharedPtr<SolidComponent> solid = SolidComponent::LoadSolid(solidName);
    if (!solid) {
        file.ReportError("Failed to load Solid for explosion.");
        return false;
    }
    int count = 0;
    if (!file.GetInteger(count)) {
        file.ReportError("Expected number of particles.");
        return false;
    }
    if (count > kMaxParticles) {
        file.ReportError("Too many particles: " + std::to_string(count) + ".");
        return false;
    }
    float maxVelocity = 0.0f;
    if (!file.GetFloat(maxVelocity)) {
        file.ReportError("Expected max particle velocity.");
        return false;
    }
    float maxTime = 0.0f;
    if (!file.GetFloat(maxTime)) {
        file.ReportError("Expected max particle time.");
        return false;
    }
    // Init is virtual, so a multicolour effect makes its own particles here. Each failure above
    // returns before this call, which leaves the particles of an earlier load as they were.
    Init(count, solid, maxVelocity, maxTime);
    return true;
}

void ExplosionEffect::Init(int count, const SharedPtr<SolidComponent>& solid, float maxVelocity, float)
{
    m_particles.clear();
    for (int i = 0; i < count; ++i)
        m_particles.push_back(FinishedParticle(solid));
    m_maxVelocity = maxVelocity;
}

// Restarts running and finished particles alike; only their solids are kept.
void ExplosionEffect::Reset(const VertexBase& position)
{
    m_isFinished = false;
    for (Particle& particle : m_particles) {
        particle.x = position.x;
        particle.y = position.y;
        particle.z = position.z;
        particle.age = 0.0f;
        particle.life = kParticleLife;
        particle.isFinished = false;
        particle.vx = RandomComponent(m_maxVelocity);
        particle.vy = RandomComponent(m_maxVelocity);
        particle.vz = RandomComponent(m_maxVelocity);
    }
}

void ExplosionEffect::Draw()
{
    if (m_isFinished)
        return;
    // Assumed finished until the loop meets a running particle.
    m_isFinished = true;
    TovuGL::PushAttrib(TovuGL::DepthTest | TovuGL::Lighting | TovuGL::Blend);
    TovuGL::Disable(TovuGL::Lighting);
    // With depth writes off, a particle does not hide the ones drawn after it.
    TovuGL::SetDepthMask(false);
    const float dt = Singleton<SingleEngine>::Instance()->GetDeltaTime();
    for (Particle& particle : m_particles) {
        if (particle.isFinished)
            continue;
        m_isFinished = false;
        particle.age += dt;
        // A particle that ends here is still moved and drawn this once. With a dt of 2.5 the ages
        // run 2.5, 5 and 7.5: the third draw ends the particle, and the fourth finds none running
        // and marks the effect finished.
        if (particle.age > particle.life)
            particle.isFinished = true;
        particle.vy += dt * 0.01f;
        particle.x += particle.vx;
        particle.y -= particle.vy;
        particle.z += particle.vz;
        TovuGL::PushMatrix();
        TovuGL::Translate(particle.x, particle.y, particle.z);
        if (particle.solid) {
            particle.solid->Update();
            particle.solid->Draw();
        }
        TovuGL::PopMatrix();
    }
    // Set to true outright, whatever the mask was before the call.
    TovuGL::SetDepthMask(true);
    TovuGL::PopAttrib();
}

void ExplosionEffectMulticolour::ResetColourCycle()
{
    s_list.reset();
}

void ExplosionEffectMulticolour::Init(int count, const SharedPtr<SolidComponent>& solid, float maxVelocity, float)
{
    TextColourizerColourList* colours = SharedColourList();
    // Each call moves the shared list on by one colour. From a fresh list, five particles take the
    // second, third, fourth, first and second colour.
    for (int i = 0; i < count; ++i)
        m_particles.push_back(FinishedParticle(colours->Colourize(solid)));
    m_maxVelocity = maxVelocity;
}

}

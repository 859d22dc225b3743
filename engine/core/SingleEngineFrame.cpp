// The engine's frame: time step, drawing and updating one frame, and the
// fade between states.
#include "engine/core/SingleEngine.h"

#include "foundation/sound/SoundPlayer.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/PictureFit.h"
#include "engine/core/TextWriterBase.h"

#include <cstdio>
#include <cstdlib>

namespace Tovu {

namespace {

// rand() scaled to [-1, 1).
float RandomUnit()
{
    // Adding 1.0 turns the sum into a double, so it cannot overflow where RAND_MAX is the largest
    // int. A rand() of 0 gives -1, and one halfway up the range gives 0.
    return static_cast<float>(std::rand() * 2.0 / (RAND_MAX + 1.0) - 1.0);
}

}

void SingleEngine::SetTime(double seconds)
{
    // The clock takes the full new time, but the step is held between 0 and m_maxDeltaTime. After
    // a long stall, m_time jumps ahead while motion based on m_deltaTime advances by one limited
    // step; a clock that runs backwards gives a step of 0.
    float step = static_cast<float>(seconds - m_time);
    m_time = seconds;
    if (step > m_maxDeltaTime)
        step = m_maxDeltaTime;
    else if (step < 0.0f)
        step = 0.0f;
    m_deltaTime = step;
}

void SingleEngine::SetViewport(int width, int height)
{
    // The stored height is never 0, so FitPicture is not handed a window without height.
    if (height == 0)
        height = 1;
    const bool isResized = width != m_windowWidth || height != m_windowHeight;
    m_windowWidth = width;
    m_windowHeight = height;
    // GetPicture reads the window size from the members, so they must be stored first.
    const PictureRect picture = GetPicture();
    TovuGL::Viewport(picture.x, picture.y, picture.width, picture.height);
    // Every state hears of a new window size, not only the current one: a
    // running state keeps its player screens' pixel rectangles while another
    // state is shown.
    if (isResized) {
        // The loop runs over a copy, so a state may add or remove states in OnResize without
        // upsetting the iteration, and the copied pointers keep each state alive until its call
        // returns.
        std::map<std::string, SharedPtr<EngineState>> states = m_states;
        for (auto& entry : states)
            entry.second->OnResize(width, height);
    }
}

PictureRect SingleEngine::GetPicture() const
{
    return FitPicture(m_windowWidth, m_windowHeight);
}

PictureRect SingleEngine::GetScenePicture() const
{
    PictureRect picture = GetPicture();
    if (!IsLetterboxed())
        return picture;
    // Each bar takes up to a twentieth of the picture's height. With m_letterbox at 1 and a height
    // of 600, y0 is 30 and h3 is 570 - 30 = 540, leaving 30 pixels above and below.
    const double part = m_letterbox * 0.05;
    const int y0 = static_cast<int>(part * picture.height);
    const int h3 = static_cast<int>(picture.height * (1.0 - part)) - y0;
    picture.y += y0;
    picture.height = h3;
    return picture;
}

void SingleEngine::ClearBars()
{
    // Blackens only the strips of window outside the picture. A picture 800 wide at x 100 in a
    // window 1000 wide gives strips at 0 to 100 and 900 to 1000; one that fills the window gives
    // none.
    const PictureRect picture = GetPicture();
    const int right = picture.x + picture.width;
    const int top = picture.y + picture.height;
    if (picture.x > 0)
        TovuGL::ClearRect(0, 0, picture.x, m_windowHeight, 0, 0, 0);
    if (right < m_windowWidth)
        TovuGL::ClearRect(right, 0, m_windowWidth - right, m_windowHeight, 0, 0, 0);
    if (picture.y > 0)
        TovuGL::ClearRect(0, 0, m_windowWidth, picture.y, 0, 0, 0);
    if (top < m_windowHeight)
        TovuGL::ClearRect(0, top, m_windowWidth, m_windowHeight - top, 0, 0, 0);
}

void SingleEngine::SetRendererColour(const Colour& colour)
{
    TovuGL::SetColour(colour.R(), colour.G(), colour.B(), colour.A());
}

// Each path pushes exactly one colour, which Draw counts on when it checks and pops the stack at
// the end of the frame. At 0.5 a second, a full fade lasts two seconds of frame time.
void SingleEngine::DrawFade()
{
    switch (m_fadeMode) {
    case kFadeOut:
        m_fadeLevel -= 0.5f * m_deltaTime;
        PushColour(m_fadeLevel, m_fadeLevel, m_fadeLevel, 1.0f);
        if (m_fadeLevel <= 0.00005f) {
            // The mode is reset before SwitchTo runs, so a mode set during the switch is not
            // overwritten here.
            m_fadeMode = kFadeSteady;
            if (m_pendingState)
                SwitchTo(m_pendingState);
        }
        break;
    case kFadeIn:
        m_fadeLevel += 0.5f * m_deltaTime;
        if (m_fadeLevel > 1.0f) {
            m_fadeLevel = 1.0f;
            m_fadeMode = kFadeSteady;
        }
        PushColour(m_fadeLevel, m_fadeLevel, m_fadeLevel, 1.0f);
        break;
    default:
        PushColour(1.0f, 1.0f, 1.0f, 1.0f);
        break;
    }
}

void SingleEngine::Draw()
{
    ++m_frameCount;
    TovuGL::InitFrame(m_clearR, m_clearG, m_clearB);
    ClearBars();
    // The fade comes before m_currentState is read, so a state put in force by the fade is drawn
    // in this same frame.
    DrawFade();

    // A local reference keeps the state alive if it switches away from
    // itself while drawing.
    SharedPtr<EngineState> state = m_currentState;
    // Both values are read once, before the state draws, so the restore below matches the set-up
    // even if the state changes the letterbox meanwhile.
    const bool isLetterboxed = IsLetterboxed();
    const PictureRect picture = GetPicture();
    if (isLetterboxed) {
        const PictureRect band = GetScenePicture();
        TovuGL::Viewport(band.x, band.y, band.width, band.height);
        TovuGL::SetPerspectiveProjection(kPictureFovDegrees, 1.8f);
    }

    // The shake is undone by the matching PopMatrix, so it moves the scene but not the 2-D layer
    // or the text. The distance d scales a fresh random offset on each axis every frame.
    TovuGL::PushMatrix();
    float d = 0.0f;
    if (m_screenShake.Advance(m_deltaTime, d)) {
        float u = RandomUnit();
        float v = RandomUnit();
        TovuGL::Translate(u * d, v * d, 0.0f);
    }
    if (state)
        state->Draw();
    TovuGL::PopMatrix();

    if (isLetterboxed) {
        TovuGL::Viewport(picture.x, picture.y, picture.width, picture.height);
        TovuGL::SetPerspectiveProjection(kPictureFovDegrees, kPictureAspect);
    }

    // A change made inside Draw is already in force: the 2-D layer is the
    // current state's.
    state = m_currentState;
    TovuGL::PushMatrix();
    if (state)
        state->Draw2d();
    TovuGL::PopMatrix();

    if (m_textWriter)
        m_textWriter->Draw();

    // The one colour expected here is DrawFade's; a state must pop whatever it pushes while
    // drawing.
    if (m_colours.size() != 1)
        std::printf("Colour stack error\n");
    // An empty stack (a state popped the frame's colour) has nothing to
    // remove.
    if (!m_colours.empty())
        m_colours.pop_back();
}

void SingleEngine::Update()
{
    // A pause holds back queued messages only; the sound player and the state are still updated.
    if (!m_isPaused)
        DeliverDueMessages();
    if (m_soundPlayer)
        m_soundPlayer->Update();
    // Read after the messages are delivered, so if one of them changes the state, the new state
    // gets this update.
    SharedPtr<EngineState> state = m_currentState;
    if (state)
        state->Update();
}

}

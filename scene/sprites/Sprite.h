#pragma once
#include "foundation/core/Shareable.h"

namespace Tovu {

class Texture;

// A textured square of the 2-D overlay that drifts and spins by itself at
// set velocities (the menu screens' floating hearts). Sizes, positions and
// velocities are in text cells (and text cells per second); the position is
// the square's centre. Rotations are degrees about the screen's normal.
//
// The owner calls Update and Draw once a frame in its 2-D drawing. Without a
// texture it draws nothing. Main thread only.
class Sprite : public Shareable {
public:
    Sprite();
    ~Sprite() override;

    // The texture server owns the texture; null draws nothing.
    void SetTexture(Texture* texture) { m_texture = texture; }
    Texture* GetTexture() const { return m_texture; }

    void SetSize(float width, float height);
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    void SetPos(float x, float y);
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    float GetRotation() const { return m_rotation; }
    void SetRotationVel(float degreesPerSecond) { m_rotationVel = degreesPerSecond; }
    float GetRotationVel() const { return m_rotationVel; }
    void SetVelX(float cellsPerSecond) { m_velX = cellsPerSecond; }
    float GetVelX() const { return m_velX; }
    void SetVelY(float cellsPerSecond) { m_velY = cellsPerSecond; }
    float GetVelY() const { return m_velY; }

    // Moves and turns by the engine's frame time. The rotation keeps growing
    // past a whole turn.
    void Update();
    // The centre lies where text printed at row y - 1 begins: one row higher
    // than text of row y.
    void Draw();

private:
    Texture* m_texture = nullptr;   // owned by the texture server
    float m_velX = 0.0f;
    float m_velY = 0.0f;
    float m_rotation = 0.0f;
    float m_rotationVel = 0.0f;
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

}

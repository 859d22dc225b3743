#pragma once
#include "scene/leaves/BillBoard.h"
#include "scene/leaves/BillBoardBatch.h"

#include <array>

namespace Tovu {

// One floater: a billboard on its base point, circling it.
class Floater {
public:
    BillBoard& GetBillBoard() { return m_bill; }
    const BillBoard& GetBillBoard() const { return m_bill; }
    // 1 unless changed; 0 draws nothing.
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    // Radians round the circle.
    float GetAngle() const { return m_angle; }
    void Turn(float radians) { m_angle += radians; }

private:
    BillBoard m_bill;
    float m_alpha = 1.0f;
    float m_angle = 0;
};

// The 200 billboards (config "pet-floater-bb") that drift above the zoo,
// each on a tilted circle of radius about 1 round a base point with whole
// coordinates: x and z from -20 to 19, y from 1 to 4, drawn with the C
// library's rand when loaded. Floaters 0, 4, 8, ... turn at 1 radian a
// second, 1, 5, 9, ... at 0.25, and the other two quarters the other way,
// at 0.75 and 0.5. A singleton; nothing of it collides or is saved.
class Floaters {
public:
    static constexpr int kNumFloaters = 200;

    // False at the first billboard that does not load (the loader reports
    // it); the floaters before it have their base points.
    bool Load();
    void Update();
    // With depth writes off, so that the floaters hide nothing drawn after
    // them. Floaters of one look and alpha that follow each other are drawn
    // as one batch (all of them, as loaded).
    void Draw();

    // i must be below kNumFloaters.
    const Floater& GetFloater(int i) const { return m_floaters[i]; }
    Floater& GetFloater(int i) { return m_floaters[i]; }

private:
    // Draws floaters from the first on, as long as they look alike and
    // stand untilted; the index of the first one not drawn.
    int DrawRun(int first);

    std::array<Floater, kNumFloaters> m_floaters;
    BillBoardBatch m_batch;
};

}

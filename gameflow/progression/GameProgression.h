#pragma once

namespace Tovu {

class Pet;

// Keeps the zoo from running empty (Singleton<GameProgression>): every 5
// seconds of updates it counts the pets of the room being played, and when
// there are fewer than "min-num-pets" or every pet is a carnivore (or there
// is none) it adds one new plain egg. The first update counts at once. Its
// last count is also what the pets' lay-egg decision compares with
// "max-num-pets" (the zoo reads it through GetProgressionPetCount).
//
// Hidden (2) and dying (9) objects are not counted, nor those of other
// rooms. The zoo-play state updates it once a frame of play; the attract
// demo does not. Main thread only.
class GameProgression {
public:
    static constexpr float kCountInterval = 5.0f;
    // Makes a parentless egg in the current level; answers its id, 0 when
    // none was made.
    using EggMaker = int (*)(Pet* parent);

    GameProgression();

    void Update();
    int GetNumPets() const { return m_pets; }
    int GetNumCarnivores() const { return m_carnivores; }
    // The zoo's new-egg maker by default.
    void SetEggMaker(EggMaker maker) { m_eggMaker = maker; }

private:
    float m_time = 5000;
    int m_pets = 0;
    int m_carnivores = 0;
    EggMaker m_eggMaker;
};

}

#pragma once
#include "zoo/blocks/PetBlock.h"

#include <string>

namespace Tovu {

class Level;
class Orientation;

// A grave stone where a pet was eaten: a block that rises out of the ground
// when it is made, carries an inscription the keeper can read, and can be
// carried and positioned like any block ("grave"). Every grave activates
// the type "grave", and its near menu does not ask for it.
//
// Its record is the block's, then "// Grave text" and the inscription on
// one line.
class Grave : public PetBlock {
public:
    static constexpr const char* kTypeName = "grave";
    // How far below the ground a new stone starts.
    static constexpr float kStartDepth = -4.0f;

    Grave();
    ~Grave() override;

    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    // 0 once the stone is out of the ground; negative while it rises.
    float GetRiseOffset() const { return m_riseOffset; }
    void SetRiseOffset(float offset) { m_riseOffset = offset; }

    const char* GetTypeName() override { return kTypeName; }
    std::string GetActivationType() override { return kTypeName; }
    // The block's failures, then "Expected grave text".
    bool Load(File* file) override;
    bool Save(File* file) override;
    // The stone rises by "grave-rise-vel" a second until it is out; it is
    // drawn that far down unless carried.
    void Draw() override;
    // Pick up, position and read.
    void ShowNearMenu() override;

private:
    float m_riseOffset = 0;
    std::string m_text;
};

// Makes a grave stone inscribed with the text, rising at the orientation
// (brought down to the blocks' rest height) in the level's room (the current level's current room when the level is
// null): it takes the first free id of "lower-grave" to "upper-grave" and
// one of "grave1.comp" and "grave2.comp", the two in turn, and joins the
// level through a "game_objects" worker of the level's factory, so that it
// is saved with the zoo. False after a report when the id range is full or
// the solid cannot be had; nothing is made then.
bool MakeGrave(Level* level, int roomId, const Orientation& orientation, const std::string& text);

}

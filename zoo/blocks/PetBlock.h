#pragma once
#include "foundation/math/BoundingBox.h"
#include "foundation/math/HeightWallSet.h"
#include "foundation/math/Orientation.h"
#include "scene/attributes/TextureAttribs.h"
#include "zoo/blocks/PetBlockShadow.h"
#include "zoo/takeables/PetTakeableComp.h"

#include <string>

namespace Tovu {

class File;

// Statistics counters of player 0 that positioning a block raises.
constexpr int kStatFencesMoved = 3;
constexpr int kStatGatesMoved = 4;
constexpr int kStatRocksMoved = 5;

// The name a plain block of the solid goes by in the HUD and the shop
// ("pick up wooden crate"): the shop's own blocks have names of their own,
// another model is named after its file.
std::string BlockNameOfSolid(const std::string& solidName);

// A solid the keeper carries and puts down on the one-unit grid, or places
// exactly in position mode: "pet-block", and the base of grave stones,
// ramps, fences, gates and rocks. Blocks never overlap: each room's box map
// (BoxMap) holds the boxes of its blocks and tree trunks, and a drop is
// refused where the block would meet one of them; the block then stays in
// the keeper's hands. While it is carried (or positioned) scrolling stripes
// on the ground show where it will land, at half brightness where it
// cannot. Blocks fall under a BlockController, which puts them down at
// height 0.
//
// Where a block lands: its orientation snapped to the grid (SnapOrientation)
// at height 0, its resting height. The landing box, the box there around
// its collision-volume polygons, is worked out by each preview and again by
// each drop, so a drop never goes by a box that is out of date; a carried
// block is saved at its landing place, so that it comes back on the grid.
//
// Its record is the takeable solid's: the orientation, then "// Solid name"
// and the solid's file name; the solid is also its collision volume. Its
// activation type is the solid's file name, so that each block model is
// activated on its own. Main thread only.
class PetBlock : public PetTakeableComp {
public:
    static constexpr const char* kTypeName = "pet-block";
    static constexpr const char* kStripesTexture = "diag.bmp";
    // How far the stripes are drawn around the block, and how far their
    // floors are gathered.
    static constexpr float kStripesSize = 2.0f;
    // The height blocks rest at.
    static constexpr float kRestHeight = 0.0f;

    PetBlock();
    ~PetBlock() override;

    // The keeper has moved the block. Position mode calls it once a frame;
    // fences, gates and rocks count a statistic of player 0 each time.
    virtual void SetMoved();
    // The box the block takes in its room's box map: the box around its
    // collision-volume polygons where it is (empty while carried).
    virtual BoundingBox GetMapBox();
    bool HasMoved() const { return m_isMoved; }

    // The block's orientation snapped to the grid, at its resting height.
    Orientation GetLandingOrientation() const;
    // Works the landing box out afresh from the landing orientation.
    void RefreshLandingBox();
    // The landing box as last worked out.
    const BoundingBox& GetLandingBox() const { return m_landingBox; }
    // The room's box map meets the landing box (worked out afresh).
    bool IsLandingBlocked();
    // The brightness of the stripes at the last preview: 0.5 over an
    // occupied place, else 1; 0 before the first preview.
    float GetStripesBrightness() const { return m_stripesBrightness; }
    PetBlockShadow& GetStripes() { return m_stripes; }

    const char* GetTypeName() override { return kTypeName; }
    // The solid's file name; empty without a solid.
    std::string GetActivationType() override;
    // False after "Failed to load PetTakeable OR", "Expected solid name" or
    // "Bad solid - failed to load: " and the name.
    bool Load(File* file) override;
    // Carried or being positioned, the block is written at its landing
    // place; falling, at the height it comes to rest at.
    bool Save(File* file) override;
    // The base shadow, gathering floors from 0.2 above to 2.0 below.
    void CreateShadow() override;
    // Carried: the free-moving collection; otherwise only when a refresh is
    // wanted or just after a drop.
    void RefreshHeights() override;
    // Just dropped (state 42) the block's box-map entry follows its volume.
    void RecalcCollisionVolume() override;
    // Carried (or positioned): the landing stripes; otherwise the shadow.
    void DrawShadow() override;
    // Out of the box map; the stripes tutorial once.
    void OnPickedUp() override;
    // Refused, silently, where the landing box meets the box map: the block
    // stays carried. Otherwise it is snapped onto the grid cell under the
    // keeper, raises the keeper by its height and falls.
    void Drop() override;
    void ShowNearMenu() override;
    void OnStopFalling() override;

protected:
    // Reads the solid name after the orientation and makes it the block's
    // solid and collision volume; for the kinds whose record goes on.
    bool LoadBlock(File* file);
    // The HUD buttons of the near menu: pick up and position.
    void ShowPickUpAndPosition();

    bool m_isMoved = false;

private:
    PetBlockShadow m_stripes;
    TextureScrollAttrib m_stripesScroll{1.0f, 0.0f, 1.0f};
    BoundingBox m_landingBox;
    HeightWallSet m_landingVolume;
    float m_stripesBrightness = 0;
    // The stripes texture is looked up at each preview until a look-up
    // fails, then not again until the next pick-up.
    bool m_isStripesTextureMissing = false;
};

}

/*
 * Draws the heart score and the pet count, and moves pending hearts into the score as it does so.
 * Each call of DrawHeartsAndPetCount first lets TransferHeart count in what is due, then draws the
 * heart through DrawHeartCount and the pets below it. The timer and the two icons live in the one
 * HeartsDisplay singleton, whichever player is drawn. The font is the shared game font, so both
 * drawing functions put its size back when they are done.
 */
#include "zoo/hud/HeartsDisplay.h"

#include "foundation/core/Singleton.h"
#include "foundation/core/StringUtils.h"
#include "foundation/files/Localise.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/Font.h"
#include "scene/text/FontManager.h"
#include "gui/styles/GameFont.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PetPlayerInfo.h"

#include <cstdio>
#include <string>

namespace Tovu {

namespace {

// At most one pending heart is counted in per this many seconds.
constexpr float kTransferInterval = 0.1f;
// The heart covers rows 0.3 to 0.3 + 1.4 = 1.7, which is where the pet icon begins; a change to
// one needs the others moved along.
constexpr float kHeartTop = 0.3f;
constexpr float kIconWidth = 2.0f;
constexpr float kHeartIconHeight = 1.4f;
constexpr float kPetIconTop = 1.7f;
constexpr float kPetIconBottom = 3.7f;
constexpr float kTextIndent = 0.2f;
constexpr float kPetCountRow = 1.9f;
constexpr float kPetWordRow = 2.5f;
// The count on the heart is centred on this column of the icon, moved left
// by this much for each character.
constexpr float kCountCentre = 0.8f;
constexpr float kCountCharShift = 0.125f;
constexpr float kCountRowOffset = 0.2f;

HeartsDisplay* State()
{
    return Singleton<HeartsDisplay>::Instance();
}

float HeartColumn()
{
    // Read at the first call and kept, so a later change of the setting has no effect while the
    // program runs.
    static const float s_column = Engine()->GetConfigFloat("tkn-heart-x");
    return s_column;
}

float FontSize()
{
    static const float s_size = Engine()->GetConfigFloat("tkn-heart-font-size");
    return s_size;
}

const std::string& HeartSound()
{
    static const std::string s_sound = Engine()->GetConfigValue("lusk_wav_14");
    return s_sound;
}

Font* CountFont()
{
    return GetGameFont();
}

// Counts at most one pending heart (or one spent) into the score.
void TransferHeart(PetPlayerInfo* info)
{
    HeartsDisplay* state = State();
    state->transferTimer += Engine()->GetDeltaTime();
    if (state->transferTimer <= kTransferInterval)
        return;
    // Back to zero, not down by the interval: a frame of 0.35 seconds still moves one heart and
    // the excess is dropped.
    state->transferTimer = 0.0f;
    if (!info)
        return;
    const int taken = info->TakePendingHearts(1);
    // Only zero ends here: a spent heart comes as a negative amount and has to reach the score
    // too.
    if (taken == 0)
        return;
    info->AddToHeartScore(taken);
    Engine()->PlayWav(HeartSound(), 1.0f);
    // Asked for at each transfer; the hint's flag in the record of player 0 lets it through once.
    Tutorial::ShowOnce(Localise(GetHintText(kHintFirstHearts)), kHintFirstHearts, 0);
}

}

void DrawHeartsAndPetCount(int player)
{
    HeartsDisplay* state = State();
    const float column = HeartColumn();
    // Tried once: a missing picture would otherwise be looked for, and
    // reported, every frame.
    if (!state->isPetIconTried) {
        state->isPetIconTried = true;
        state->petIcon.Load("pet-count.bmp", "pet-count-a.bmp");
    }
    PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(player));
    TransferHeart(info);
    if (info)
        DrawHeartCount(info->GetHearts(), kHeartTop, column);

    Font* font = CountFont();
    // The 0 is never set as a size, since the restore below is skipped too when there is no font.
    const float size = font ? font->GetSize() : 0.0f;
    if (font)
        font->SetSize(FontSize());
    state->petIcon.Draw(kPetIconTop, column, kPetIconBottom, column + kIconWidth);
    const int pets = Pet::GetHerbivoreCount();
    if (font) {
        font->Print(column + kTextIndent, kPetCountRow, ToString(pets));
        font->SetSize(FontSize() * 0.5f);
        font->Print(column + kTextIndent, kPetWordRow, Localise(pets == 1 ? "Pet" : "Pets"));
        font->SetSize(size);
    }
}

void DrawHeartCount(int count, float top, float left)
{
    HeartsDisplay* state = State();
    if (!state->isHeartIconTried) {
        state->isHeartIconTried = true;
        if (!state->heartIcon.Load("heart4.bmp", "heart4_a.bmp"))
            std::printf("Failed to load heart?!\n");
    }
    state->heartIcon.Draw(top, left, top + kHeartIconHeight, left + kIconWidth);
    Font* font = CountFont();
    if (!font)
        return;
    const float size = font->GetSize();
    font->SetSize(FontSize());
    const std::string text = ToString(count);
    // A longer count starts further left: "7" starts 0.8 - 0.125 = 0.675 columns into the icon,
    // "125" at 0.8 - 0.375 = 0.425.
    font->Print(left + kCountCentre - kCountCharShift * static_cast<float>(text.size()), top + kCountRowOffset, text);
    font->SetSize(size);
}

}

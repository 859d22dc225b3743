// The shop's drawing: the interior, Velka and the row of items in 3-D, and
// over them the hearts, the tutorial box, the questions, the buttons and
// the selected item's name, description and price.
#include "gameflow/shop/EsPetShop.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComponent.h"
#include "scene/text/Font.h"
#include "scene/text/TextWriter.h"
#include "world/cameras/SimpleCamera.h"
#include "world/objects/CharacterGameObject.h"
#include "gui/containers/GuiLayout.h"
#include "zoo/hud/HeartsDisplay.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/takeables/PetTakeable.h"

#include <string>

namespace Tovu {

namespace {

// Items stand this far apart along x.
constexpr float kItemSpacing = 2.0f;
// Items other than the selected one, and the selected one early in a
// scroll, are drawn at half size.
constexpr float kSmallItemScale = 0.5f;
// The selected item turns by this many degrees a second.
constexpr float kSpinPerSecond = 10.0f;
constexpr float kQuestionRow = 8.0f;
constexpr float kCostColumn = 11.0f;
// The description's letters against the name's.
constexpr float kDescriptionSize = 0.75f;

Tutorial* GetTutorial()
{
    return Singleton<Tutorial>::Instance();
}

// The configuration values the shop draws with, read on first use.
struct ShopLook {
    bool isInteriorDrawn;
    float keeperScale;
    float keeperY;
    float keeperZ;
    float itemY;
    float nameRow;
    float descriptionRow;
    float descriptionCentre;
    float descriptionMultiplier;
    float costRow;
};

// The initialiser runs on the first call only, so the engine must exist by then, and a
// configuration value changed later is not picked up here.
const ShopLook& Look()
{
    static const ShopLook s_look = [] {
        SingleEngine* engine = Engine();
        ShopLook look;
        // Exactly "y" switches the interior on; any other text leaves it undrawn.
        look.isInteriorDrawn = engine->GetConfigValue("pet-shop-draw") == "y";
        look.keeperScale = engine->GetConfigFloat("pet-shop-char-scale");
        look.keeperY = engine->GetConfigFloat("pet-shop-char-y");
        look.keeperZ = engine->GetConfigFloat("pet-shop-char-z");
        look.itemY = engine->GetConfigFloat("pet-shop-item-y");
        look.nameRow = engine->GetConfigFloat("pet-shop-name-y");
        look.descriptionRow = engine->GetConfigFloat("pet-shop-desc-y");
        look.descriptionCentre = engine->GetConfigFloat("pet-shop-desc-centre");
        look.descriptionMultiplier = engine->GetConfigFloat("pet-shop-desc-mult");
        look.costRow = engine->GetConfigFloat("pet-shop-cost-y");
        return look;
    }();
    return s_look;
}

// What the keeper carries, for the sell question; null when nothing.
PetTakeable* Carried()
{
    // The cast gives null both for no player object and for one that is not a PetPlayer, so either
    // counts as carrying nothing.
    PetPlayer* keeper = dynamic_cast<PetPlayer*>(GetPlayerObject(0));
    return keeper ? keeper->GetCarried() : nullptr;
}

}

void EsPetShop::Draw()
{
    const ShopLook& look = Look();
    TovuGL::PushMatrix();
    m_shopCamera->Draw();
    m_light.Draw();
    m_sceneOrientation.Draw();
    if (look.isInteriorDrawn && m_textComposite)
        m_textComposite->Draw();
    if (m_characters.GetSize() > 0) {
        TovuGL::PushMatrix();
        // The scale comes before the translation, so it shrinks or stretches the offsets too: with
        // a scale of 0.5, a keeperY of 2 lifts her by 1 unit.
        TovuGL::Scale(look.keeperScale, look.keeperScale, look.keeperScale);
        TovuGL::Translate(0.0f, look.keeperY, -look.keeperZ);
        m_characters.DrawOne(0);
        TovuGL::PopMatrix();
    }
    // DrawItems also advances the spin and the solids, so both stand still while the sell question
    // is open.
    if (!m_isSelling)
        DrawItems();
    TovuGL::PopMatrix();
}

void EsPetShop::DrawItems()
{
    // The row slides so that the shown item starts at x 0 and the selected one ends there. With
    // shown 2, selected 3 and t 0.25, x is -4.5: item 2 stands at -0.5 and item 3 at 1.5. At t 1,
    // item 3 would be at 0.
    const float s = static_cast<float>(m_shown);
    const float t = m_scrollTime;
    float x = -kItemSpacing * s;
    if (m_selected > m_shown)
        x = -kItemSpacing * (s + t);
    else if (m_selected < m_shown)
        x = -kItemSpacing * (s - t);
    TovuGL::PushMatrix();
    TovuGL::Translate(x, Look().itemY, 0.0f);
    for (size_t i = 0; i < m_items.size(); ++i) {
        ShopItem* item = m_items[i].GetPtr();
        TovuGL::PushMatrix();
        float k = kSmallItemScale;
        if (static_cast<int>(i) == m_selected) {
            // At rest (t 0) the selected item is full size. While scrolling it stays at half size
            // up to t 0.5, then grows with t: at 0.75 it is drawn at 0.75.
            if (t == 0.0f)
                k = 1.0f;
            else if (t > kSmallItemScale)
                k = t;
            // One angle serves whichever item is selected, so a newly selected item carries on
            // from the turn of the last.
            m_spinAngle += kSpinPerSecond * Engine()->GetDeltaTime();
            TovuGL::RotateY(m_spinAngle);
        }
        TovuGL::Scale(k, k, k);
        if (SolidComponent* solid = item ? item->GetSolid() : nullptr) {
            solid->Update();
            solid->Draw();
        }
        TovuGL::PopMatrix();
        // Stepped outside the item's own push and pop, so neither its scale nor its turn affects
        // the spacing, and an item without a solid still takes up its place.
        TovuGL::Translate(kItemSpacing, 0.0f, 0.0f);
    }
    TovuGL::PopMatrix();
}

// One layer at a time has the screen below the hearts: the tutorial box, then the buy question,
// then the sell question, then the shop itself. Each of the first three returns early to hide
// those after it.
void EsPetShop::Draw2d()
{
    DrawHeartsAndPetCount(0);
    Tutorial* tutorial = GetTutorial();
    tutorial->Draw();
    if (tutorial->IsVisible())
        return;
    TextWriter* writer = TextWriter::Get();
    if (m_isBuying) {
        if (writer)
            writer->PrintCentre(kQuestionRow, "Are you sure you want to buy this ?");
        if (m_confirmLayout)
            m_confirmLayout->Render();
        return;
    }
    if (m_isSelling) {
        // Looked up afresh on every draw; with nothing carried the question is left out but the
        // confirmation buttons still show.
        PetTakeable* carried = Carried();
        if (writer && carried)
            writer->PrintCentre(kQuestionRow,
                                "Would you like to sell your " + carried->GetDisplayName() + " ?");
        if (m_confirmLayout)
            m_confirmLayout->Render();
        return;
    }
    if (m_shopLayout)
        m_shopLayout->Render();
    const ShopItem* item = GetSelectedItem();
    if (!item)
        return;
    const ShopLook& look = Look();
    if (writer) {
        writer->PrintCentre(look.nameRow, item->GetDisplayName());
        // The size is changed on the writer's own default font, so it has to be put back below or
        // later text would shrink as well.
        if (Font* font = writer->GetDefaultFont().GetPtr()) {
            const float size = font->GetSize();
            font->SetSize(size * kDescriptionSize);
            // Measured after the size change, so the width is that of the smaller letters.
            const float width = writer->GetTextWidth(item->GetDescription());
            // The start column moves left in proportion to the width: with a centre of 12, a
            // multiplier of 0.5 and a width of 10, the text starts at 7.
            writer->Print(look.descriptionCentre - look.descriptionMultiplier * width, look.descriptionRow,
                          item->GetDescription());
            font->SetSize(size);
        }
    }
    // Outside the writer's block, so the price is drawn even when there is no text writer.
    DrawHeartCount(item->GetCost(), look.costRow, kCostColumn);
}

}

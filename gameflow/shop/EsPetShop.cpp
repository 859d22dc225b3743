/*
 * Runs the pet shop as an engine state: entering loads the interior, layouts, characters and
 * items, then opens the sell question if the keeper carries something, and browsing otherwise. The
 * buttons call free functions, which look up the registered state and act on it. One confirm
 * layout serves both questions, so OnBuy and OnSell bind its yes and no each time they open one.
 * m_selected is the chosen item and m_shown the one scrolled from, which Update brings level when
 * the scroll ends. A confirmed purchase, either answer to the sell question and the cancel button
 * lead back to the zoo.
 */
#include "gameflow/shop/EsPetShop.h"

#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/Localise.h"
#include "foundation/math/Orientation.h"
#include "foundation/math/VertexBase.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "scene/solids/SolidComponent.h"
#include "world/cameras/SimpleCamera.h"
#include "world/levels/Level.h"
#include "world/levels/LevelFactory.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/LevelWorker.h"
#include "world/levels/LevelWorkers.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "gameflow/artefacts/ArtefactCamera.h"
#include "gameflow/artefacts/ArtefactOrgan.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Tovu {

namespace {

// The comma expression runs the registration during static initialisation; the bool only gives it
// a variable to initialise.
const bool s_isRegistered =
    (Singleton<SingleEngine>::Instance()->RegisterEngineState(EsPetShop::kStateName, new EsPetShop), true);

constexpr const char* kEnterSound = "bell_tinkle.wav";
constexpr const char* kNavigateSound = "navigate_40.wav";
constexpr const char* kBuySound = "cashreg.wav";
// Where the keeper comes out: this far beyond where he went in, along +z,
// walking on to twice as far and a little more.
constexpr float kComeOutDistance = 2.0f;
constexpr float kWalkOnDistance = 6.0f;
constexpr float kCancelWalkDistance = 4.0f;
// A scroll starts just above 0, so that a press during it is seen as one.
constexpr float kScrollStart = 0.01f;
constexpr float kScrollEnd = 1.0f;
constexpr float kCameraYRot = 180.0f;

Tutorial* GetTutorial()
{
    return Singleton<Tutorial>::Instance();
}

// The state registered as the shop, which the buttons act on; null when
// another state took its name.
EsPetShop* Shop()
{
    return dynamic_cast<EsPetShop*>(Engine()->GetEngineState(EsPetShop::kStateName).GetPtr());
}

PetPlayerInfo* PlayerProgress()
{
    return dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0));
}

PetPlayer* Keeper()
{
    return dynamic_cast<PetPlayer*>(GetPlayerObject(0));
}

void BackToTheZoo()
{
    Engine()->ChangeState(kZooPlayStateName, 1);
}

void PressBuy()
{
    if (EsPetShop* shop = Shop())
        shop->OnBuy(true);
}

void PressCancel()
{
    if (EsPetShop* shop = Shop())
        shop->LeaveShop();
}

void PressMore1()
{
    if (EsPetShop* shop = Shop())
        shop->Navigate(-1);
}

void PressMore2()
{
    if (EsPetShop* shop = Shop())
        shop->Navigate(+1);
}

void ConfirmBuy()
{
    if (EsPetShop* shop = Shop())
        shop->ConfirmPurchase();
}

void RefuseBuy()
{
    if (EsPetShop* shop = Shop())
        shop->OnBuy(false);
}

void ConfirmSell()
{
    if (EsPetShop* shop = Shop())
        shop->SellCarried();
}

// Unlike a refused purchase, which returns to browsing, a refused sale leaves the shop.
void RefuseSell()
{
    if (EsPetShop* shop = Shop())
        shop->OnSell(false);
    BackToTheZoo();
}

// The layout's element of the name; null after a report when it has none.
SharedPtr<GuiElement> FindButton(const GuiLayout& layout, const char* fileName, const char* name)
{
    SharedPtr<GuiElement> button = layout.GetElementByName(name);
    if (!button)
        Engine()->ReportError(std::string(fileName) + " has no element \"" + name + "\".");
    return button;
}

// Does nothing for a missing layout or button, so OnBuy and OnSell can call it even after a load
// that stopped before the confirm layout was made.
void Bind(GuiLayout* layout, const char* name, GuiElement::CommandFunc action)
{
    if (!layout)
        return;
    if (SharedPtr<GuiElement> button = layout->GetElementByName(name))
        button->SetCommandFunc(action);
}

}

EsPetShop::EsPetShop() : m_shopCamera(new SimpleCamera) {}

EsPetShop::~EsPetShop() = default;

bool EsPetShop::Load()
{
    m_textComposite = SolidComponent::LoadSolid(kInteriorFile);
    if (!m_textComposite) {
        Engine()->ReportError("Failed to load shop interior");
        return false;
    }
    // The item file is not read in this case, so m_items still holds what an earlier visit loaded,
    // and the selection and the buy button are brought in line with that list here.
    if (!LoadLayouts() || !LoadCharacters()) {
        ClampSelection();
        RefreshBuyButton();
        return false;
    }
    return LoadItemFile();
}

// Makes both layouts anew on each load and checks that every button the shop needs is there. The
// shop's own buttons are bound only after both layouts have passed, so a failure before that
// leaves them without an action. The confirm buttons get theirs later, when a question opens.
bool EsPetShop::LoadLayouts()
{
    m_shopLayout = new GuiLayout;
    if (!m_shopLayout->OpenAndLoad(kGuiFile)) {
        Engine()->ReportError("Failed to load shop GUI");
        return false;
    }
    for (const char* name : {"buy-button", "cancel-button", "more1-button", "more2-button"}) {
        if (!FindButton(*m_shopLayout, kGuiFile, name)) {
            Engine()->ReportError("Failed to load shop GUI");
            return false;
        }
    }
    m_confirmLayout = new GuiLayout;
    if (!m_confirmLayout->OpenAndLoad(kConfirmFile)) {
        Engine()->ReportError("Failed to load shop confirm GUI");
        return false;
    }
    for (const char* name : {"yes-button", "no-button"}) {
        if (!FindButton(*m_confirmLayout, kConfirmFile, name)) {
            Engine()->ReportError("Failed to load shop confirm GUI");
            return false;
        }
    }
    Bind(m_shopLayout.GetPtr(), "buy-button", &PressBuy);
    Bind(m_shopLayout.GetPtr(), "cancel-button", &PressCancel);
    Bind(m_shopLayout.GetPtr(), "more1-button", &PressMore1);
    Bind(m_shopLayout.GetPtr(), "more2-button", &PressMore2);
    return true;
}

bool EsPetShop::LoadCharacters()
{
    // Once for the program: each visit loads the shop again, and the list
    // would otherwise grow by both every time.
    if (m_characters.GetSize() == 0 && !m_characters.Add(kKeeperName)) {
        Engine()->ReportError("Failed to load velka");
        return false;
    }
    // The size tells how far an earlier load came: if the keeper was added and the mascot was not,
    // the next visit tries only the mascot.
    if (m_characters.GetSize() == 1 && !m_characters.Add(kMascotName)) {
        Engine()->ReportError("Failed to load tovu");
        return false;
    }
    return true;
}

bool EsPetShop::LoadItemFile()
{
    File file(true, File::kImplGlue);
    if (!file.OpenRead(kItemFile)) {
        // A file that does not open leaves the shop without items: the buy button is then hidden
        // and GetSelectedItem answers null.
        m_items.clear();
        ClampSelection();
        RefreshBuyButton();
        Engine()->ReportError(std::string("Failed to open ") + kItemFile);
        return false;
    }
    if (!LoadItems(file)) {
        Engine()->ReportError(std::string("Failed to load ") + kItemFile);
        return false;
    }
    return true;
}

bool EsPetShop::LoadItems(File& file)
{
    m_items.clear();
    const bool isRead = ReadItems(file, m_items);
    // Whatever the file held this time, the selection stays on an item.
    ClampSelection();
    RefreshBuyButton();
    return isRead;
}

// Keeps both indices between 0 and the last item, or at 0 for an empty list. If the list shrinks
// to 3 items while m_selected is 5 and m_shown is 4, both become 2.
void EsPetShop::ClampSelection()
{
    const int last = std::max(0, static_cast<int>(m_items.size()) - 1);
    m_selected = std::clamp(m_selected, 0, last);
    m_shown = std::clamp(m_shown, 0, last);
    // With both indices equal Update returns before it touches the time, so a scroll cut short has
    // to be ended here; a time left above 0 would make Navigate ignore every press.
    if (m_shown == m_selected)
        m_scrollTime = 0.0f;
}

EsPetShop::ShopItem* EsPetShop::GetSelectedItem() const
{
    // A clamped selection is 0 even when the list is empty, so this range check is what answers
    // null then.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(m_selected)].GetPtr();
}

void EsPetShop::PlaceCamera()
{
    const float y = Engine()->GetConfigFloat("pet-shop-cam-y");
    const float z = Engine()->GetConfigFloat("pet-shop-cam-z");
    const float lookY = Engine()->GetConfigFloat("pet-shop-look-y");
    Orientation eye;
    eye.SetVertex(VertexBase(0.0f, y, z));
    eye.SetYRot(kCameraYRot);
    m_shopCamera->SetOrientation(eye);
    m_shopCamera->SetLookAt(VertexBase(0.0f, lookY, 0.0f));
}

// On leaving, the keeper is put 2 units along +z from where he stood and sent to 6 units from the
// same point, so he has 4 left to walk. On entering, the shop is loaded again and the carried
// object decides whether it opens with the sell question or with the opening hint.
void EsPetShop::SetActive(bool active)
{
    EngineStateText::SetActive(active);
    if (!active) {
        GameObject* player = GetPlayerObject(0);
        const Orientation* at = player ? player->GetOrientation() : nullptr;
        if (!at)
            return;
        Orientation out = *at;
        const VertexBase went = out.GetVertex();
        if (PetPlayer* keeper = dynamic_cast<PetPlayer*>(player))
            keeper->SetDestination(went + VertexBase(0.0f, 0.0f, kWalkOnDistance));
        out.SetVertex(went + VertexBase(0.0f, 0.0f, kComeOutDistance));
        player->SetOrientation(out);
        return;
    }
    // A failed load does not end the visit: it has been reported, and the methods used from here
    // on check for missing layouts and items.
    Load();
    PlaceCamera();
    // Both questions are closed before the carried object is looked at, because OnSell(true) below
    // sets m_isSelling again.
    m_isBuying = false;
    m_isSelling = false;
    PetPlayer* keeper = Keeper();
    if (PetTakeable* carried = keeper ? keeper->GetCarried() : nullptr) {
        OnSell(true);
        GetTutorial()->Show("Velka will buy your " + carried->GetDisplayName() + " for " +
                            std::to_string(carried->GetSellPrice()) + " hearts!");
    } else {
        Tutorial::ShowOnce(Localise(GetHintText(kHintShopOpens)), kHintShopOpens, 0);
    }
    Engine()->PlayWav(kEnterSound, 1.0f);
    RefreshBuyButton();
}

// While a scroll runs m_shown keeps the old item, and it takes the new one once m_scrollTime
// reaches 1. Starting from 0.01 with a delta of 0.1, the time is 0.91 after nine frames and the
// tenth ends the scroll.
void EsPetShop::Update()
{
    EngineState::Update();
    GetTutorial()->Update();
    if (m_selected == m_shown)
        return;
    m_scrollTime += Engine()->GetDeltaTime();
    if (m_scrollTime >= kScrollEnd) {
        m_shown = m_selected;
        m_scrollTime = 0.0f;
    }
}

void EsPetShop::OnMouseButton(bool down, bool, bool)
{
    // A visible tutorial message takes the click, so that no button behind it is pressed. After
    // that an open question comes before the shop's own buttons.
    if (GetTutorial()->IsVisible()) {
        GetTutorial()->OnMouseButton(down);
        return;
    }
    GuiLayout* layout = m_isBuying || m_isSelling ? m_confirmLayout.GetPtr() : m_shopLayout.GetPtr();
    if (layout)
        layout->OnMouseButton(down, false, false);
}

// Moves the selection by one step and starts the scroll towards it; a press while a scroll runs is
// dropped without a sound. At either end the selection stays put and no scroll starts, though the
// sound still plays: with 4 items, +1 from index 2 scrolls to 3, and +1 from 3 is cut back to 3.
// An empty list leaves it at 0.
void EsPetShop::Navigate(int delta)
{
    if (m_scrollTime > 0.0f)
        return;
    const int count = static_cast<int>(m_items.size());
    m_selected += delta;
    if (m_selected < 0)
        m_selected = 0;
    else if (m_selected >= count)
        m_selected = std::max(0, count - 1);
    else
        m_scrollTime = kScrollStart;
    RefreshBuyButton();
    Engine()->PlayWav(kNavigateSound, 1.0f);
}

// What the player can pay now: 50 hearts with -20 pending give 30, while 50 with +20 pending stay
// 50. Without progress for player 0 the answer is 0.
int EsPetShop::GetSpendableHearts()
{
    const PetPlayerInfo* progress = PlayerProgress();
    if (!progress)
        return 0;
    // Costs still pending are negative; hearts earned and not yet counted
    // in are not spent before they have been. Summed wide and kept within
    // int, as the score is: a save may hold any score.
    const long long spendable =
        static_cast<long long>(progress->GetHearts()) + std::min(progress->GetPendingHearts(), 0);
    // Only the lower end needs a limit, since the pending part added is never above 0 and so
    // cannot lift the sum over the score.
    return static_cast<int>(std::max<long long>(spendable, std::numeric_limits<int>::min()));
}

// With true, opens the purchase question for the selected item, or shows a message when the hearts
// do not reach; a cost equal to the spendable hearts is accepted. With false, only closes the
// question, and the player goes on browsing.
void EsPetShop::OnBuy(bool start)
{
    if (!start) {
        m_isBuying = false;
        return;
    }
    const ShopItem* item = GetSelectedItem();
    if (!item)
        return;
    if (!PlayerProgress() || GetSpendableHearts() < item->GetCost()) {
        GetTutorial()->Show(kCannotAfford);
        return;
    }
    Bind(m_confirmLayout.GetPtr(), "yes-button", &ConfirmBuy);
    Bind(m_confirmLayout.GetPtr(), "no-button", &RefuseBuy);
    m_isBuying = true;
}

// Carries out the purchase and answers whether it happened. The cost is compared with the hearts
// in OnBuy, which has to come first, as it is not compared again here.
bool EsPetShop::BuyItem()
{
    const ShopItem* item = GetSelectedItem();
    PetPlayerInfo* progress = PlayerProgress();
    if (!item || !progress)
        return false;
    // Looked up before the worker is added and the hearts are taken, so that a purchase without a
    // zoo costs nothing.
    const SharedPtr<LevelFactorySimple> factory = Singleton<LevelServeOnFly>::Instance()->GetLevelFactory();
    if (!factory || !factory->GetLevel()) {
        Engine()->ReportError("No zoo for the bought " + item->GetDisplayName());
        return false;
    }
    factory->AddWorker(item->GetWorker(), true);
    // The cost goes in as a negative amount, the form in which GetSpendableHearts also counts
    // costs that are still pending.
    progress->AddHearts(-item->GetCost());
    Engine()->PlayWav(kBuySound, 1.0f);
    return true;
}

// The question closes and the zoo comes back whether or not the purchase went through; only the
// message depends on it.
void EsPetShop::ConfirmPurchase()
{
    const bool isBought = BuyItem();
    m_isBuying = false;
    if (isBought)
        GetTutorial()->Show(kBought);
    BackToTheZoo();
}

// Opens or closes the sell question only; the sale itself is SellCarried, which the yes button
// reaches through ConfirmSell.
void EsPetShop::OnSell(bool start)
{
    m_isSelling = start;
    if (!start)
        return;
    Bind(m_confirmLayout.GetPtr(), "yes-button", &ConfirmSell);
    Bind(m_confirmLayout.GetPtr(), "no-button", &RefuseSell);
}

void EsPetShop::SellCarried()
{
    GetTutorial()->Show(kSold);
    m_isSelling = false;
    // Looked up again, because SetActive keeps no pointer to the object it offered to buy.
    PetPlayer* keeper = Keeper();
    PetTakeable* carried = keeper ? keeper->GetCarried() : nullptr;
    if (!carried) {
        BackToTheZoo();
        return;
    }
    // Held to the end of the sale: the registry and the level may hold the
    // object's last references.
    const SharedPtr<GameObject> sold(carried);
    // An artefact being used goes out of use before it goes, so that
    // nothing of the keeper's or of the zoo camera's still points at it.
    if (keeper->GetUsedObject() == carried) {
        if (ArtefactCamera* camera = dynamic_cast<ArtefactCamera*>(carried))
            camera->EndUse();
        else if (ArtefactOrgan* organ = dynamic_cast<ArtefactOrgan*>(carried))
            organ->EndUse();
    }
    // Noted while the object is still as the keeper carried it; it is then hidden, let go by the
    // keeper and taken out of the level, and the hearts are paid last.
    const int price = carried->GetSellPrice();
    carried->SetState(GameObject::kStateHidden);
    keeper->SetCarried(nullptr);
    const SharedPtr<LevelFactorySimple> factory = Singleton<LevelServeOnFly>::Instance()->GetLevelFactory();
    TakeGameObjectOutOfLevel(factory.GetPtr(), sold);
    if (PetPlayerInfo* progress = PlayerProgress())
        progress->AddHearts(price);
    BackToTheZoo();
}

// Hides the buy button when there is nothing to buy. It is called on every entry, also after a
// load that stopped at the interior, when there may be no layout yet.
void EsPetShop::RefreshBuyButton()
{
    if (!m_shopLayout)
        return;
    if (SharedPtr<GuiElement> buy = m_shopLayout->GetElementByName("buy-button")) {
        buy->SetEnabled(true);
        buy->SetVisible(!m_items.empty());
    }
}

void EsPetShop::LeaveShop()
{
    BackToTheZoo();
    PetPlayer* keeper = Keeper();
    if (!keeper)
        return;
    // Measured from where the keeper stands at this moment: from z 10 he heads for z 14.
    keeper->SetDestination(keeper->GetPosition() + VertexBase(0.0f, 0.0f, kCancelWalkDistance));
}

}

// Velka's shop entered from a new player's running zoo over the build's
// data and played with clicks on its buttons: paging, buying into the zoo
// and its save, selling out of them, the welcome, the item file read again
// on every visit, and artefacts sold while in use.
#include "gameflow/shop/EsPetShop.h"

#include "foundation/math/VertexBase.h"
#include "world/levels/LevelServeOnFly.h"
#include "world/levels/LevelWorker.h"
#include "gui/containers/GuiLayout.h"
#include "gui/elements/GuiElement.h"
#include "zoo/blocks/BlockKinds.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/food/PetFood.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/pets/Pet.h"
#include "zoo/progress/PictureInfo.h"
#include "zoo/workers/LevelWorkerAddPetFood.h"
#include "gameflow/artefacts/ArtefactCamera.h"
#include "gameflow/artefacts/ArtefactOrgan.h"
#include "tests/gameflow/shop/ShopTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr const char* kWelcome =
    "Welcome to Velka's Kolbrin shop!@This is the place to buy new stuff for your zoo. You can also sell "
    "things you don't want!@If you want to sell an item, pick it up and carry it into the shop.";
// The first zoo's rock, west of the paths.
constexpr int kRockId = 221;
// The first id of the shop's range.
constexpr int kFirstShopId = 7000;

// An item file of one rock of the cost.
std::string OneRock(int cost)
{
    return "1\n" + GameObjectItem("Rock", cost, "pet-rock", RockRecord());
}

// An item file of that many rocks, each costing 1.
std::string Rocks(int count)
{
    std::string lines = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        lines += GameObjectItem("Rock " + std::to_string(i), 1, "pet-rock", RockRecord());
    return lines;
}

int CountOf(const std::vector<std::string>& names, const std::string& name)
{
    return int(std::count(names.begin(), names.end(), name));
}

class EsPetShopTest : public ShopTestWorld {
protected:
    // The heart score set to the number, nothing pending.
    void SetHearts(int hearts)
    {
        Progress()->TakePendingHearts(Progress()->GetPendingHearts());
        Progress()->AddToHeartScore(hearts - Progress()->GetHearts());
    }
    // Inside the shop with its notes read.
    void EnterAndRead()
    {
        EnterShop();
        Box()->Clear();
    }
    // A page turn to the next item, and the scroll let finish.
    void NextItem()
    {
        ClickShop("more2-button");
        Frames(34);
    }
    void Buy()
    {
        ClickShop("buy-button");
        ASSERT_TRUE(m_shop->IsBuying());
        ClickConfirm("yes-button");
    }
    PetCamera* ZooCamera() const { return dynamic_cast<PetCamera*>(GetPlayerCamera(0)); }
};

TEST_F(EsPetShopTest, WithOneItemBothPageButtonsKeepTheSelectionAndStillSound)
{
    EnterAndRead();
    LoadShopItems(*m_shop, OneRock(7));
    m_sounds->played.clear();
    ClickShop("more2-button");
    EXPECT_EQ(m_shop->GetSelected(), 0);
    EXPECT_EQ(m_shop->GetScrollTime(), 0.0f);
    ClickShop("more1-button");
    EXPECT_EQ(m_shop->GetSelected(), 0);
    EXPECT_EQ(m_shop->GetShown(), 0);
    EXPECT_EQ(m_shop->GetScrollTime(), 0.0f);
    EXPECT_EQ(CountOf(Played(), "navigate_40.wav"), 2);
}

TEST_F(EsPetShopTest, APagePressDuringTheScrollDoesNothingAndOneAfterItIsTaken)
{
    EnterAndRead();
    LoadShopItems(*m_shop, Rocks(4));
    m_sounds->played.clear();
    ClickShop("more2-button");
    EXPECT_EQ(m_shop->GetSelected(), 1);
    EXPECT_EQ(m_shop->GetShown(), 0);
    EXPECT_GT(m_shop->GetScrollTime(), 0.0f);
    // 0.375 seconds on, with the second press.
    Frames(10);
    ClickShop("more2-button");
    EXPECT_EQ(m_shop->GetSelected(), 1);
    EXPECT_EQ(CountOf(Played(), "navigate_40.wav"), 1);
    // 0.875 seconds on the row still slides; 1.125 seconds on it stands.
    Frames(16);
    EXPECT_EQ(m_shop->GetShown(), 0);
    EXPECT_GT(m_shop->GetScrollTime(), 0.0f);
    Frames(8);
    EXPECT_EQ(m_shop->GetShown(), 1);
    EXPECT_EQ(m_shop->GetScrollTime(), 0.0f);
    ClickShop("more2-button");
    EXPECT_EQ(m_shop->GetSelected(), 2);
    EXPECT_EQ(CountOf(Played(), "navigate_40.wav"), 2);
}

TEST_F(EsPetShopTest, AnItemCostingTheHeartScoreCanBeBoughtAndOneHeartMoreCannot)
{
    EnterAndRead();
    LoadShopItems(*m_shop, OneRock(7));
    SetHearts(7);
    ClickShop("buy-button");
    EXPECT_TRUE(m_shop->IsBuying());
    EXPECT_EQ(TimesShown(EsPetShop::kCannotAfford), 0);
    // No: the question closes and the shop stays.
    ClickConfirm("no-button");
    EXPECT_FALSE(m_shop->IsBuying());
    EXPECT_TRUE(IsInShop());

    SetHearts(6);
    ClickShop("buy-button");
    EXPECT_FALSE(m_shop->IsBuying());
    EXPECT_EQ(Box()->GetShowingText(), "You can't afford it!");
    EXPECT_EQ(Progress()->GetHearts(), 6);
    EXPECT_TRUE(IsInShop());
}

TEST_F(EsPetShopTest, APurchaseSaysNiceSpendsTheCostAndPutsTheThingInTheKeepersHandsAndTheSave)
{
    EnterAndRead();
    LoadShopItems(*m_shop, OneRock(7));
    SetHearts(20);
    m_sounds->played.clear();
    ASSERT_NO_FATAL_FAILURE(Buy());
    EXPECT_TRUE(IsInZoo());
    EXPECT_EQ(LastShown(), "Nice!");
    EXPECT_EQ(CountOf(Played(), "cashreg.wav"), 1);
    // Counted down by the hearts display in the zoo.
    EXPECT_EQ(Progress()->GetPendingHearts(), -7);
    EXPECT_EQ(Progress()->GetHearts(), 20);
    PetRock* rock = dynamic_cast<PetRock*>(Keeper()->GetCarried());
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetId(), kFirstShopId);
    EXPECT_EQ(m_engine->GetGameObject(kFirstShopId).GetPtr(), rock);
    EXPECT_NE(SavedZoo().find("game_objects\n7000\npet-rock\n0\n"), std::string::npos);
    Frames(4);
    EXPECT_EQ(Progress()->GetHearts(), 13);
}

// The hearts display takes a cost into the score at its next drawing;
// until then a purchase is met from what the cost leaves.
TEST_F(EsPetShopTest, WithACostStillPendingAPurchaseBeyondWhatIsLeftIsRefused)
{
    EnterAndRead();
    LoadShopItems(*m_shop, OneRock(7));
    SetHearts(10);
    ASSERT_NO_FATAL_FAILURE(Buy());
    ASSERT_EQ(Progress()->GetPendingHearts(), -7);
    Printed([&] { Keeper()->DropCarried(); });
    EnterShop();
    Box()->Clear();
    EXPECT_EQ(EsPetShop::GetSpendableHearts(), 3);
    LoadShopItems(*m_shop, OneRock(7));
    m_shop->OnBuy(true);
    EXPECT_FALSE(m_shop->IsBuying());
    EXPECT_EQ(Box()->GetShowingText(), "You can't afford it!");
    Box()->Clear();
    LoadShopItems(*m_shop, OneRock(3));
    m_shop->OnBuy(true);
    EXPECT_TRUE(m_shop->IsBuying());
}

TEST_F(EsPetShopTest, ACarriedRockIsOfferedSoldAndGoneFromTheZooAndItsSave)
{
    PetTakeable* rock = dynamic_cast<PetTakeable*>(m_engine->GetGameObject(kRockId).GetPtr());
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(SavedZoo().find("game_objects\n221\npet-rock\n"), std::string::npos);
    Printed([&] { Keeper()->SetCarried(rock); });
    EnterShop();
    EXPECT_TRUE(m_shop->IsSelling());
    EXPECT_EQ(LastShown(), "Velka will buy your rock for 2 hearts!");
    Box()->Clear();
    ClickConfirm("yes-button");
    EXPECT_TRUE(IsInZoo());
    EXPECT_EQ(LastShown(), "Thanks!");
    EXPECT_FALSE(m_engine->GetGameObject(kRockId));
    EXPECT_EQ(Keeper()->GetCarried(), nullptr);
    EXPECT_EQ(Progress()->GetPendingHearts(), 2);
    EXPECT_EQ(SavedZoo().find("game_objects\n221\n"), std::string::npos);
    Frames(10);
}

TEST_F(EsPetShopTest, ASaleRefusedLeavesTheShopWithTheThingStillCarried)
{
    PetTakeable* rock = dynamic_cast<PetTakeable*>(m_engine->GetGameObject(kRockId).GetPtr());
    ASSERT_NE(rock, nullptr);
    Printed([&] { Keeper()->SetCarried(rock); });
    EnterAndRead();
    ClickConfirm("no-button");
    EXPECT_TRUE(IsInZoo());
    EXPECT_FALSE(m_shop->IsSelling());
    EXPECT_EQ(Keeper()->GetCarried(), rock);
    EXPECT_EQ(Progress()->GetPendingHearts(), 0);
}

TEST_F(EsPetShopTest, TheWelcomeShowsOnTheFirstVisitOnlyAndTheBellRingsOnEach)
{
    m_sounds->played.clear();
    EnterShop();
    EXPECT_EQ(Box()->GetShowingText(), kWelcome);
    EXPECT_TRUE(Progress()->GetTutorialFlag(kHintShopOpens));
    Box()->Clear();
    ClickShop("cancel-button");
    ASSERT_TRUE(IsInZoo());
    Frames(40);
    EnterShop();
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(TimesShown(kWelcome), 1);
    EXPECT_EQ(CountOf(Played(), "bell_tinkle.wav"), 2);
}

TEST_F(EsPetShopTest, LeavingPutsTheKeeperBeyondTheDoorwayWalkingOn)
{
    const VertexBase at = Keeper()->GetPosition();
    EnterAndRead();
    ClickShop("cancel-button");
    ASSERT_TRUE(IsInZoo());
    EXPECT_FLOAT_EQ(Keeper()->GetPosition().x, at.x);
    EXPECT_FLOAT_EQ(Keeper()->GetPosition().z, at.z + 2);
    EXPECT_TRUE(Keeper()->IsWalking());
    EXPECT_FLOAT_EQ(Keeper()->GetDestination().x, at.x);
    EXPECT_FLOAT_EQ(Keeper()->GetDestination().z, at.z + 6);
}

TEST_F(EsPetShopTest, TheSelectionStaysWithinTheItemsAfterAReadWithFewer)
{
    EnterAndRead();
    LoadShopItems(*m_shop, Rocks(5));
    for (int i = 0; i < 3; ++i)
        NextItem();
    ASSERT_EQ(m_shop->GetShown(), 3);
    // The fourth page turn is still sliding when the file is read again.
    ClickShop("more2-button");
    ASSERT_EQ(m_shop->GetSelected(), 4);
    bool isLoaded = false;
    LoadShopItems(*m_shop, Rocks(2), &isLoaded);
    EXPECT_TRUE(isLoaded);
    EXPECT_EQ(m_shop->GetSelected(), 1);
    EXPECT_EQ(m_shop->GetShown(), 1);
    EXPECT_EQ(m_shop->GetScrollTime(), 0.0f);
    Frames(4);
}

TEST_F(EsPetShopTest, WithNoItemsBuyIsHiddenAndNothingIsSelectedOrBought)
{
    EnterAndRead();
    LoadShopItems(*m_shop, "0\n");
    const SharedPtr<GuiElement> buy = m_shop->GetShopLayout()->GetElementByName("buy-button");
    ASSERT_TRUE(buy);
    EXPECT_FALSE(buy->IsVisible());
    ClickShop("more2-button");
    ClickShop("more1-button");
    EXPECT_EQ(m_shop->GetSelected(), 0);
    EXPECT_EQ(m_shop->GetShown(), 0);
    m_shop->OnBuy(true);
    EXPECT_FALSE(m_shop->IsBuying());
    EXPECT_FALSE(Box()->IsVisible());
    Frames(4);
    LoadShopItems(*m_shop, OneRock(7));
    EXPECT_TRUE(buy->IsVisible());
}

// A price below nothing would pay the keeper for buying, and the lowest
// int has no negation: such an item is a bad one of the file.
TEST_F(EsPetShopTest, AnItemOfANegativeCostIsNotOfferedAndBuysNothing)
{
    EnterAndRead();
    SetHearts(5);
    for (int cost : {-1, -2147483647 - 1}) {
        SCOPED_TRACE(cost);
        bool isLoaded = true;
        const std::string printed = LoadShopItems(*m_shop, OneRock(cost), &isLoaded);
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find("Expected shop item cost"), std::string::npos) << printed;
        m_shop->OnBuy(true);
        if (m_shop->IsBuying())
            m_shop->BuyItem();
        EXPECT_EQ(m_shop->GetItems().size(), 0u);
        EXPECT_EQ(Progress()->GetHearts(), 5);
        EXPECT_EQ(Progress()->GetPendingHearts(), 0);
    }
}

// A save may hold any heart score, down to the lowest int; a cost still
// pending on it leaves nothing to spend rather than wrapping round.
TEST_F(EsPetShopTest, TheLowestHeartScoreWithACostPendingAffordsNothing)
{
    EnterAndRead();
    LoadShopItems(*m_shop, OneRock(7));
    SetHearts(-2147483647 - 1);
    Progress()->AddHearts(-3);
    EXPECT_EQ(EsPetShop::GetSpendableHearts(), -2147483647 - 1);
    m_shop->OnBuy(true);
    EXPECT_FALSE(m_shop->IsBuying());
    EXPECT_EQ(Box()->GetShowingText(), "You can't afford it!");
}

// With no zoo level to put the thing in nothing is bought, so nothing is
// spent and the keeper is not told it was.
TEST_F(EsPetShopTest, APurchaseWithNoZooLevelSpendsNothingAndSaysNotNice)
{
    EnterAndRead();
    LoadShopItems(*m_shop, OneRock(7));
    SetHearts(20);
    m_shop->OnBuy(true);
    ASSERT_TRUE(m_shop->IsBuying());
    Singleton<LevelServeOnFly>::Instance()->NewFactory();
    const std::string printed = Printed([&] { m_shop->ConfirmPurchase(); });
    EXPECT_NE(printed.find("No zoo for the bought Rock"), std::string::npos) << printed;
    EXPECT_EQ(TimesShown(EsPetShop::kBought), 0);
    EXPECT_EQ(Progress()->GetPendingHearts(), 0);
    EXPECT_EQ(Progress()->GetHearts(), 20);
}

TEST_F(EsPetShopTest, TwentyVisitsLeaveVelkaAndTovuLoadedOnce)
{
    ASSERT_EQ(m_shop->GetCharacters().GetSize(), 2);
    for (int visit = 0; visit < 20; ++visit) {
        EnterShop();
        Printed([&] { m_engine->ChangeState(kZooPlayStateName, 1); });
    }
    EXPECT_EQ(m_shop->GetCharacters().GetSize(), 2);
}

// The camera bought, used through its HUD button, then carried into the
// shop and sold while it looks through its lens: the zoo's view and keys
// touch nothing of it afterwards.
TEST_F(EsPetShopTest, TheCameraSoldWhileInUseEndsItsUseFirst)
{
    EnterAndRead();
    LoadShopItems(*m_shop, "1\n" + GameObjectItem("Camera", 150, "camera",
                                                  "-4\n0\n6\n0\n0\n0\ncam.comp\ncam-coll.leaf\n"));
    SetHearts(200);
    ASSERT_NO_FATAL_FAILURE(Buy());
    ArtefactCamera* camera = dynamic_cast<ArtefactCamera*>(Keeper()->GetCarried());
    ASSERT_NE(camera, nullptr);
    Box()->Clear();
    Printed([&] { Singleton<Hud>::Instance()->PressButton(1); });
    Box()->Clear();
    Frames(40);
    ASSERT_EQ(Keeper()->GetUsedObject(), camera);
    ASSERT_TRUE(ZooCamera()->IsFirstPerson());

    EnterShop();
    EXPECT_EQ(LastShown(), "Velka will buy your camera for 100 hearts!");
    Box()->Clear();
    ClickConfirm("yes-button");
    ASSERT_TRUE(IsInZoo());
    EXPECT_FALSE(m_engine->GetGameObject(kFirstShopId));
    EXPECT_EQ(Keeper()->GetUsedObject(), nullptr);
    EXPECT_EQ(Keeper()->GetCarried(), nullptr);
    // The view leaves the lens at the zoo's next frame.
    Frames(1);
    EXPECT_FALSE(ZooCamera()->IsFirstPerson());
    for (char key : {'z', 'x', 'z'}) {
        Printed([&] { m_engine->OnKey(key, true); });
        Frames(2);
        Printed([&] { m_engine->OnKey(key, false); });
    }
    Printed([&] {
        Singleton<Hud>::Instance()->PressButton(0);
        Singleton<Hud>::Instance()->PressButton(1);
    });
    Frames(40);
    EXPECT_FALSE(ZooCamera()->IsFirstPerson());
    EXPECT_EQ(Progress()->GetPictureInfo()->GetNumPictures(), 0);
}

// The organ bought and played with its keyboard in view (the music
// silenced), then sold: the keyboard goes and the music comes back as it
// was.
TEST_F(EsPetShopTest, TheOrganSoldWhileInUseEndsItsUseFirst)
{
    EnterAndRead();
    LoadShopItems(*m_shop,
                  "1\n" + GameObjectItem("Organ", 250, "organ", "-4\n0\n6\n0\n0\n0\norgan-coll.leaf\n"));
    SetHearts(300);
    ASSERT_NO_FATAL_FAILURE(Buy());
    ArtefactOrgan* organ = dynamic_cast<ArtefactOrgan*>(Keeper()->GetCarried());
    ASSERT_NE(organ, nullptr);
    Box()->Clear();
    m_sounds->SetSongMaxVolume(0.5f);
    Keeper()->SetUsedObject(organ);
    Printed([&] { PlayOrganCommand(organ).Do(); });
    Frames(20);
    ASSERT_TRUE(organ->IsKeysShown());
    ASSERT_EQ(m_sounds->GetSongMaxVolume(), 0.0f);

    EnterShop();
    EXPECT_EQ(LastShown(), "Velka will buy your organ for 200 hearts!");
    Box()->Clear();
    ClickConfirm("yes-button");
    ASSERT_TRUE(IsInZoo());
    EXPECT_FALSE(m_engine->GetGameObject(kFirstShopId));
    EXPECT_EQ(Keeper()->GetUsedObject(), nullptr);
    EXPECT_EQ(m_sounds->GetSongMaxVolume(), 0.5f);
    for (char key : {'z', 'c', '2'}) {
        Printed([&] { m_engine->OnKey(key, true); });
        Frames(2);
        Printed([&] { m_engine->OnKey(key, false); });
    }
    Printed([&] {
        m_engine->OnMousePos(kWidth / 2, kHeight / 3);
        m_engine->OnMouseButton(true, false, false);
        m_engine->OnMouseButton(false, false, false);
    });
    Frames(20);
    EXPECT_TRUE(ArtefactOrgan::GetHeldNotes().empty());
}

// Every item of the shipped file, bought in turn with hearts enough: it
// joins the zoo (in the keeper's hands, or a fruit by the path), and Velka
// buys it back for less than it cost.
TEST_F(EsPetShopTest, EveryShippedItemIsBoughtIntoTheZooAndSellsBackForLess)
{
    SetHearts(10000);
    EnterAndRead();
    const size_t count = m_shop->GetItems().size();
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(m_shop->GetSelected(), int(i));
        const SharedPtr<EsPetShop::ShopItem> item = m_shop->GetItems()[i];
        SCOPED_TRACE(item->GetDisplayName());
        ASSERT_NO_FATAL_FAILURE(Buy());
        ASSERT_TRUE(IsInZoo());
        PetTakeable* bought = Keeper()->GetCarried();
        if (auto* food = dynamic_cast<LevelWorkerAddPetFood*>(item->GetWorker().GetPtr())) {
            EXPECT_EQ(bought, nullptr);
            ASSERT_TRUE(food->GetFood());
            EXPECT_EQ(m_engine->GetGameObject(food->GetFood()->GetId()).GetPtr(), food->GetFood().GetPtr());
            bought = food->GetFood().GetPtr();
            Printed([&] { Keeper()->SetCarried(bought); });
        }
        ASSERT_NE(bought, nullptr);
        const int id = bought->GetId();
        EXPECT_LT(bought->GetSellPrice(), item->GetCost());
        Frames(2);
        EnterShop();
        Box()->Clear();
        ClickConfirm("yes-button");
        ASSERT_TRUE(IsInZoo());
        EXPECT_FALSE(m_engine->GetGameObject(id));
        Frames(2);
        EnterAndRead();
        if (i + 1 < count)
            NextItem();
    }
}

}
}

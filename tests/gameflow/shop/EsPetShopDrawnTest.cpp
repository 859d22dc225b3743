// Velka's shop entered from the running zoo over the build's data and its
// shipped configuration, drawn for real on a hidden window at 640 by 480
// and at 1280 by 1024; the pictures go into the build folder. What the
// player sees is checked by its colours: Velka's crimson coat behind the
// counter, the selected item turning in the middle of the row, its name in
// white letters below it, and the sell question in place of the row.
#include "gameflow/shop/EsPetShop.h"

#include "foundation/core/Singleton.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SingleEngine.h"
#include "scene/sprites/OverlayCells.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/takeables/PetTakeable.h"
#include "tests/gameflow/states/PetMainDrawnTest.h"
#include "tests/gameflow/states/ZooOverlaySupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The first zoo's rock, which the keeper carries in to sell.
constexpr int kRockId = 221;

// A rectangle of the overlay's text cells.
struct Cells {
    float top, left, bottom, right;
};

class ShopDrawn : public PetMainDrawnTest {
protected:
    ShopDrawn(int width, int height) : PetMainDrawnTest(width, height, 1.0 / 32) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        // The shop's look is tuned in the shipped configuration.
        ASSERT_TRUE(m_engine->LoadConfig(DemoBuildDir() + "/game.cfg"));
        PetCamera::ResetSharedSettings();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_isFrameOutputHidden = true;
        m_engine->RegisterEngineState(EsPetShop::kStateName, m_shop = new EsPetShop);
        bool isLoaded = false;
        const std::string printed = Printed([&] { isLoaded = m_shop->Load(); });
        ASSERT_TRUE(isLoaded) << printed;
        RunFrames(10);
        Singleton<Tutorial>::Instance()->Clear();
    }
    void TearDown() override
    {
        EndPetMain();
    }

    // Into the shop, its notes read, and a second for the row to settle.
    void EnterShop()
    {
        Printed([&] { m_engine->ChangeState(EsPetShop::kStateName, 1); });
        Singleton<Tutorial>::Instance()->Clear();
        RunFrames(32);
    }

    // How many pixels of the frame within the cells pass the test.
    template <class Test>
    int CountIn(const std::vector<unsigned char>& frame, const Cells& cells, Test test) const
    {
        const PictureRect picture = m_engine->GetPicture();
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        OverlayCellInPicture(cells.top, cells.left, x0, y0);
        OverlayCellInPicture(cells.bottom, cells.right, x1, y1);
        const int left = picture.x + int(x0 * picture.width);
        const int right = picture.x + int(x1 * picture.width);
        const int top = picture.TopIn(m_height) + int(y0 * picture.height);
        const int bottom = picture.TopIn(m_height) + int(y1 * picture.height);
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                // The frame's rows run from the bottom.
                const size_t at = (size_t(m_height - 1 - y) * size_t(m_width) + size_t(x)) * 3;
                count += test(&frame[at]) ? 1 : 0;
            }
        }
        return count;
    }
    // The pixels that differ between two frames within the cells.
    int ChangedIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                  const Cells& cells) const
    {
        int count = 0;
        CountIn(a, cells, [&](const unsigned char* p) {
            const unsigned char* q = &b[size_t(p - a.data())];
            count += (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ? 1 : 0;
            return false;
        });
        return count;
    }
    // The number of pixels of the cells.
    int AreaOf(const Cells& cells) const
    {
        return CountIn(std::vector<unsigned char>(size_t(m_width) * size_t(m_height) * 3), cells,
                       [](const unsigned char*) { return true; });
    }

    // What a frame of the shop shows, with each check's picture: Velka
    // above the counter, the selected item, its name; after a page turn
    // another item and another name.
    void CheckTheShop(const std::string& size)
    {
        // Hearts enough for the rock.
        dynamic_cast<PetPlayerInfo*>(GetPlayerInfo(0))->AddToHeartScore(12);
        EnterShop();
        const std::vector<unsigned char> crate = DrawFrame("shop-" + size + ".png");
        // Velka's coat: crimson, above the counter in the middle.
        const Cells velka = {1.5f, 9.5f, 6.0f, 14.5f};
        auto isCrimson = [](const unsigned char* p) { return p[0] > 110 && p[1] < 70 && p[2] < 110; };
        EXPECT_GT(CountIn(crate, velka, isCrimson), AreaOf(velka) / 10);
        // The name in white letters on the row below the items.
        const float nameRow = m_engine->GetConfigFloat("pet-shop-name-y");
        const Cells name = {nameRow, 7, nameRow + 0.6f, 17};
        auto isWhite = [](const unsigned char* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; };
        EXPECT_GT(CountIn(crate, name, isWhite), AreaOf(name) / 50);

        // The next item (the rock) turns where the crate stood, under
        // another name.
        m_shop->Navigate(+1);
        RunFrames(40);
        const std::vector<unsigned char> rock = DrawFrame("shop-" + size + "-second.png");
        const Cells middle = {6.0f, 10.5f, 9.0f, 13.5f};
        EXPECT_GT(ChangedIn(crate, rock, middle), AreaOf(middle) / 5);
        EXPECT_GT(ChangedIn(crate, rock, name), AreaOf(name) / 50);
        EXPECT_GT(CountIn(rock, name, isWhite), AreaOf(name) / 100);

        // The price and the buy question.
        m_shop->OnBuy(true);
        ASSERT_TRUE(m_shop->IsBuying());
        RunFrames(2);
        DrawFrame("shop-" + size + "-buy.png");
        m_shop->OnBuy(false);

        // Out, and in again carrying the first zoo's rock: the row gives
        // way to the sell question.
        Printed([&] { m_engine->ChangeState(kZooPlayStateName, 1); });
        RunFrames(4);
        PetPlayer* keeper = GetPetPlayer();
        PetTakeable* carried = dynamic_cast<PetTakeable*>(m_engine->GetGameObject(kRockId).GetPtr());
        ASSERT_NE(carried, nullptr);
        Printed([&] { keeper->SetCarried(carried); });
        EnterShop();
        ASSERT_TRUE(m_shop->IsSelling());
        const std::vector<unsigned char> sell = DrawFrame("shop-" + size + "-sell.png");
        const Cells question = {8.0f, 3, 8.6f, 21};
        EXPECT_GT(CountIn(sell, question, isWhite), AreaOf(question) / 100);
    }

    EsPetShop* m_shop = nullptr;  // owned by the engine
};

class ShopDrawnSmall : public ShopDrawn {
protected:
    ShopDrawnSmall() : ShopDrawn(640, 480) {}
};

class ShopDrawnLarge : public ShopDrawn {
protected:
    ShopDrawnLarge() : ShopDrawn(1280, 1024) {}
};

TEST_F(ShopDrawnSmall, VelkaTheRowTheNameAndTheSellQuestionAreSeen)
{
    Printed([&] { m_engine->ChangeState(EsPetShop::kStateName, 1); });
    RunFrames(30);
    // The welcome, on the first visit.
    DrawFrame("shop-640-welcome.png");
    Printed([&] { m_engine->ChangeState(kZooPlayStateName, 1); });
    CheckTheShop("640");
}

TEST_F(ShopDrawnLarge, VelkaTheRowTheNameAndTheSellQuestionAreSeen)
{
    CheckTheShop("1280");
}

}
}

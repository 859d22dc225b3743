// The zoo-play state's load, the new zoo it starts and its screens.
#include "tests/gameflow/states/EsPetMainFixture.h"

namespace Tovu {
namespace {

TEST_F(EsPetMainTest, LoadRegistersTheZooTypesAndMakesTheEscapeButtonAndTheSky)
{
    Singleton<SingleLevelWorkerFactory>::Instance()->Add("add-pet-player", nullptr);
    bool isLoaded = false;
    EXPECT_EQ(Printed([&] { isLoaded = m_state->Load(); }), "");
    EXPECT_TRUE(isLoaded);
    EXPECT_TRUE(SharedPtr<LevelWorker>(Singleton<SingleLevelWorkerFactory>::Instance()->Create("add-pet-player")));
    const SharedPtr<GuiElement> button = m_state->GetEscapeButton();
    ASSERT_TRUE(button);
    EXPECT_FLOAT_EQ(button->GetWidth(), 2);
    EXPECT_FLOAT_EQ(button->GetHeight(), 1);
    ASSERT_NE(m_state->GetSky(), nullptr);
    EXPECT_EQ(m_engine->GetSky().GetPtr(), m_state->GetSky());
    EXPECT_FLOAT_EQ(m_state->GetSky()->GetHour(), 11);
    // The shipped sky loads whole, though a failure would not stop the
    // game; outdoors it lights the zoo with "Normal.lite": global ambient
    // 0.3, ambient 0.1, diffuse 0.6, specular 0.2, the light coming from
    // (0, 3, 4).
    PetDayNightSky shipped;
    EXPECT_TRUE(shipped.Load());
    m_gl->ClearCalls();
    m_state->GetSky()->SetLighting();
    EXPECT_EQ(m_gl->Calls(),
              std::vector<std::string>{"DrawLighting(0.3,0.3,0.3,0.1,0.1,0.1,0.6,0.6,0.6,0.2,0.2,0.2,0,3,4)"});
    // The floaters and flowers, all 200 of each.
    EXPECT_NE(Singleton<Floaters>::Instance()->GetFloater(199).GetBillBoard().GetTexture(), nullptr);
    EXPECT_NE(Singleton<Flowers>::Instance()->GetFlower(199).GetLeafData(), nullptr);
    // The menu screens' style, with the shipped sky and hearts.
    const PetStyle* style = dynamic_cast<const PetStyle*>(GetScreenStyle().GetPtr());
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->GetBackground().GetTexture(), nullptr);
    EXPECT_EQ(style->GetBackground().GetTexture()->GetFileName(), "sky5top.bmp");
    ASSERT_EQ(style->GetHearts().size(), 20u);
    ASSERT_NE(style->GetHearts()[19].GetTexture(), nullptr);
    EXPECT_EQ(style->GetHearts()[19].GetTexture()->GetFileName(), "wh64.bmp");
    EXPECT_EQ(style->GetHearts()[19].GetTexture()->GetAlphaFileName(), "heart4_a.bmp");
}

TEST_F(EsPetMainTest, LoadStopsWithAMessageAtTheFirstGuiFileMissing)
{
    // Plain files of a folder holding the zoo's GUI files but one.
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    const struct { const char* missing; const char* message; } kCases[] = {
        {"close-tutorial-button.txt", "Failed to load tutorial\n"},
        {"tkn-hud-menu.txt", "Failed to load HUD!\n"},
        {"esc-button.txt", "Failed to load esc button\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.missing);
        TestTempDir dir;
        ScopedFileRoot root(dir.Path());
        WriteZooGuiFiles(dir);
        std::filesystem::remove(std::filesystem::path(dir.Path()) / c.missing);
        m_engine->SetConfigValue("fonts", "fonts.txt");
        Printed([] { Singleton<FontManager>::Instance()->Init(); });
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = m_state->Load(); });
        EXPECT_FALSE(isLoaded);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_FALSE(m_engine->GetSky());
        ReleaseZooOverlay();
    }
}

TEST_F(EsPetMainTest, NightBrightnessFollowsTheHourOfTheDay)
{
    const struct { float hour, brightness; } kHours[] = {
        {0, 0.5f}, {3, 0.75f}, {5.9f, 0.99166667f}, {6, 1}, {12, 1}, {18, 1}, {21, 0.75f}, {24, 0.5f},
    };
    for (const auto& h : kHours)
        EXPECT_FLOAT_EQ(EsPetMain::NightBrightnessAt(h.hour), h.brightness) << h.hour;

    // The sky's hour, read while the camera looks up into it at the start
    // of play, sets the tint of the next frame's scene.
    LoadAndActivate();
    Time night;
    Time noon;
    Printed([&] {
        night = MakeTime(0, 0, 3, 15, 1, 2008);
        noon = MakeTime(0, 0, 12, 15, 1, 2008);
    });
    m_state->GetSky()->SetClock([night] { return night; });
    Frame(1.0 / 32);
    ASSERT_FLOAT_EQ(m_state->GetSky()->GetHour(), 3);
    EXPECT_FLOAT_EQ(m_state->GetNightBrightness(), 0.75f);
    m_gl->ClearCalls();
    Printed([&] { m_state->Draw(); });
    ASSERT_FALSE(m_gl->Calls().empty());
    EXPECT_EQ(m_gl->Calls()[0], "SetColour(0.75,0.75,1,1)");
    m_state->GetSky()->SetClock([noon] { return noon; });
    Frame(1.0 / 32);
    EXPECT_FLOAT_EQ(m_state->GetNightBrightness(), 1);
}

TEST_F(EsPetMainTest, TheNewZooStartsInRoomZeroWithTheKeeperAtTheStartPlace)
{
    const std::string printed = LoadAndActivate();
    EXPECT_NE(printed.find("Playing level0.tovu2.\n"), std::string::npos) << printed;
    ASSERT_NE(GetLevel(), nullptr);
    EXPECT_EQ(GetLevel()->GetRoomId(), 0);
    PetPlayer* keeper = GetPetPlayer();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetRoomId(), 0);
    EXPECT_EQ(keeper->GetPosition(), VertexBase(5, 2, 10));
    // A new zoo: nothing may be picked up yet.
    EXPECT_FALSE(PetTakeable::IsTypeActivated("pet"));
    EXPECT_FALSE(PetTakeable::IsTypeActivated("pet-food"));
    EXPECT_TRUE(dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0)));
    // The keeper's trail has its billboards.
    EXPECT_NE(keeper->GetTrail().GetElement(99).GetBillBoard().GetTexture(), nullptr);

    // The zoo camera, following the keeper and looking up at first, from
    // above the middle of the zoo's south side.
    ASSERT_EQ(m_state->GetNumPlayerScreens(), 1);
    const SharedPtr<PlayerScreen> screen = m_state->GetPlayerScreen(0);
    EXPECT_EQ(screen->GetOwner(), m_state);
    PetCamera* camera = ZooCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetId(), 40000);
    EXPECT_EQ(camera->GetTarget().GetPtr(), keeper);
    EXPECT_EQ(camera->GetAttachedObject(), keeper);
    EXPECT_FLOAT_EQ(camera->GetLookUp(), 20);
    const Orientation* eye = camera->GetOrientation();
    EXPECT_FLOAT_EQ(eye->GetX(), 0);
    EXPECT_FLOAT_EQ(eye->GetY(), 10);
    EXPECT_FLOAT_EQ(eye->GetZ(), 20);
    EXPECT_FLOAT_EQ(eye->GetYRot(), 180);
    EXPECT_EQ(m_state->GetControlStyle(0)->GetCamera().GetPtr(), camera);

    // The first frame starts the level's welcome task, the next shows its
    // note in the tutorial box and completes it: from then on the pets and
    // the fruit may be picked up.
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    Frame(1.0 / 32);
    EXPECT_FALSE(tutorial->IsVisible());
    EXPECT_FALSE(PetTakeable::IsTypeActivated("pet"));
    Frame(1.0 / 32);
    EXPECT_TRUE(tutorial->IsVisible());
    EXPECT_EQ(tutorial->GetShowingText().rfind("Welcome to your very own zoo!*@", 0), 0u)
        << tutorial->GetShowingText();
    EXPECT_TRUE(PetTakeable::IsTypeActivated("pet"));
    EXPECT_TRUE(PetTakeable::IsTypeActivated("pet-food"));

    // Leaving and coming back goes on with the same game.
    m_engine->ChangeState("other", 1);
    m_log.clear();
    EXPECT_EQ(Printed([&] { m_engine->ChangeState("pet-main", 1); }), "");
    EXPECT_EQ(m_log, std::vector<std::string>{"other:SetActive(0)"});
    EXPECT_EQ(m_state->GetPlayerScreen(0).GetPtr(), screen.GetPtr());
}

// The started zoo's box maps hold what stands in each room: in the first
// room the three blocks and the ramp west of the paths (201 to 204), the
// fence run with its gate (211 to 217) and the rock (221), one box each,
// and the trunks of its three trees; in the meadow its one tree's trunk.
TEST_F(EsPetMainTest, TheStartedZooHasTheBoxMapsOfItsBlocksAndTreeTrunks)
{
    LoadAndActivate();
    ASSERT_NE(GetLevel(), nullptr);
    BoxMap* first = GetRoomBoxMap(GetLevel(), 0);
    ASSERT_NE(first, nullptr);
    for (int id : {201, 202, 203, 204, 211, 212, 213, 214, 215, 216, 217, 221})
        EXPECT_EQ(first->GetNumBoxes(id), 1) << id;
    EXPECT_EQ(first->GetNumBoxes(BoxMap::kTreeKey), 3);
    EXPECT_EQ(first->GetNumBoxes(), 15);
    // Where they stand: the crate 201's cell is taken, the crossing of the
    // paths is free.
    EXPECT_TRUE(first->IntersectsOtherThan(BoundingBox(-4.2f, -3.8f, 0.1f, 0.5f, -4.2f, -3.8f), 0));
    EXPECT_FALSE(first->IntersectsOtherThan(BoundingBox(-0.2f, 0.2f, 0.1f, 0.5f, 4.8f, 5.2f), 0));
    BoxMap* meadow = GetRoomBoxMap(GetLevel(), 1);
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->GetNumBoxes(BoxMap::kTreeKey), 1);
    EXPECT_EQ(meadow->GetNumBoxes(), 1);
}

TEST_F(EsPetMainTest, ScreensFollowNumPlayersForThePlayersThatExist)
{
    LoadAndActivate();
    struct Case {
        const char* numPlayers;
        bool hasSecondPlayer;
        std::vector<std::string> viewports;
        // Whether each screen has the zoo's mouse style (else a joystick).
        std::vector<bool> isMouseStyle;
        std::vector<int> players;
    };
    const Case cases[] = {
        {"1", false, {"Viewport(0,26,640,427)"}, {true}, {1}},
        // Player 1 has no object: no screen for it.
        {"2", false, {"Viewport(0,26,313,427)"}, {true}, {1}},
        {"2", true, {"Viewport(0,26,313,427)", "Viewport(326,26,313,427)"}, {true, false}, {1, 2}},
        {"3", true,
         {"Viewport(0,26,313,209)", "Viewport(326,26,313,209)", "Viewport(0,243,313,209)", "Viewport(326,243,313,209)"},
         {false, false, false, false}, {1, 2, 1, 1}},
        {"0", false, {"Viewport(0,26,313,209)", "Viewport(0,243,313,209)", "Viewport(326,243,313,209)"},
         {false, false, false}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.numPlayers) + (c.hasSecondPlayer ? " with player 1" : ""));
        m_engine->EraseGameObject(2);
        if (c.hasSecondPlayer) {
            PetPlayer* second = new PetPlayer;
            second->SetId(2);
            AddToRoom(second);
        }
        m_engine->SetConfigValue("num_players", c.numPlayers);
        m_state->OnNewGame();
        ASSERT_EQ(m_state->GetNumPlayerScreens(), static_cast<int>(c.viewports.size()));
        ASSERT_EQ(m_state->GetNumControlStyles(), m_state->GetNumPlayerScreens());
        for (int i = 0; i < m_state->GetNumPlayerScreens(); ++i) {
            EXPECT_EQ(ViewportOf(i), c.viewports[i]) << i;
            const SharedPtr<ControlStyle> style = m_state->GetControlStyle(i);
            EXPECT_EQ(dynamic_cast<ControlStylePetMouse*>(style.GetPtr()) != nullptr, c.isMouseStyle[i]) << i;
            EXPECT_EQ(dynamic_cast<ControlStyleJoystick*>(style.GetPtr()) != nullptr, !c.isMouseStyle[i]) << i;
            ASSERT_TRUE(style->GetPlayer());
            EXPECT_EQ(style->GetPlayer()->GetId(), c.players[i]) << i;
            ASSERT_TRUE(style->GetAction());
            EXPECT_EQ(style->GetAction()->GetPlayer().GetPtr(), style->GetPlayer().GetPtr());
            PetCamera* camera = dynamic_cast<PetCamera*>(m_state->GetCamera(i).GetPtr());
            ASSERT_NE(camera, nullptr) << i;
            EXPECT_EQ(style->GetCamera().GetPtr(), camera);
            ASSERT_TRUE(camera->GetTarget());
            EXPECT_EQ(camera->GetTarget()->GetId(), c.players[i]);
            EXPECT_FLOAT_EQ(camera->GetLookUp(), 20);
            // Each camera is an object of the level with an id of its own,
            // in no room.
            EXPECT_GE(camera->GetId(), 40000);
            EXPECT_EQ(m_engine->GetGameObject(camera->GetId()).GetPtr(), camera);
            EXPECT_EQ(camera->GetLevel(), GetLevel());
            EXPECT_EQ(camera->GetRoomId(), -1);
        }
        EXPECT_FALSE(m_state->GetCamera(m_state->GetNumPlayerScreens()));
    }
}

TEST_F(EsPetMainTest, ANumPlayersBeyondTheIntegersGivesTheFourQuarterScreens)
{
    LoadAndActivate();
    // The configuration file is the player's to edit.
    for (const char* value : {"1e12", "-1e12", "nan", "inf"}) {
        SCOPED_TRACE(value);
        m_engine->SetConfigValue("num_players", value);
        m_state->OnNewGame();
        // Player 1 has no object: three of the four quarters.
        ASSERT_EQ(m_state->GetNumPlayerScreens(), 3);
        EXPECT_EQ(ViewportOf(0), "Viewport(0,26,313,209)");
        EXPECT_TRUE(dynamic_cast<ControlStyleJoystick*>(m_state->GetControlStyle(0).GetPtr()));
    }
}

TEST_F(EsPetMainTest, EachFrameChecksThePlayerAndOneMoreObjectInIdOrder)
{
    LoadAndActivate();
    KeepOnlyTheKeeperAndTheGateway();
    // Two pets of room 0 whose spheres meet, far from the keeper, and an
    // object the keeper stands in.
    MeetingPet* a = new MeetingPet(5000, -10, &m_log);
    MeetingPet* b = new MeetingPet(5001, -9, &m_log);
    a->sphere = BoundingSphere(-10, 0, -10, 1);
    b->sphere = BoundingSphere(-9, 0, -10, 1);
    AddToRoom(a);
    AddToRoom(b);
    ContactCounter* touched = new ContactCounter(150);
    touched->sphere = BoundingSphere(5, 2, 10, 1);
    AddToRoom(touched);

    // The room's objects in id order: the keeper, the portal and landing
    // place of the room, the touched object, the two pets (the camera is in
    // no room).
    std::vector<int> ids;
    for (const auto& entry : m_engine->GetGameObjectsInRoom(GetLevel()->GetId(), 0))
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int>{1, 101, 102, 150, 5000, 5001}));

    std::vector<std::string> meetings;
    int contacts = 0;
    for (size_t frame = 0; frame < 2 * ids.size(); ++frame) {
        m_log.clear();
        m_state->CheckCollisions();
        // The keeper every frame, and once more when its turn in the room
        // comes.
        contacts += ids[frame % ids.size()] == 1 ? 2 : 1;
        EXPECT_EQ(touched->contacts, contacts) << frame;
        EXPECT_EQ(m_state->GetCollisionCursor(), ids[frame % ids.size()] + 1) << frame;
        meetings.push_back(m_log.empty() ? "-" : m_log[0]);
        // A pet notices every other object of its room when it is checked.
        if (frame == 4) {
            EXPECT_TRUE(a->IsNearby(5001));
        }
    }
    EXPECT_EQ(meetings, (std::vector<std::string>{"-", "-", "-", "-", "5000 meets 5001", "5001 meets 5000", "-", "-",
                                                  "-", "-", "5000 meets 5001", "5001 meets 5000"}));
}

}
}

#include "tests/gameflow/states/EsPetMainFixture.h"

namespace Tovu {
namespace {

// A probe of the pick: a visible object with a sphere (or none) and the
// type name given.
class PickProbe : public ProbeVisible {
public:
    PickProbe(std::vector<std::string>* log, int id, const char* type) : ProbeVisible(log, id), m_type(type) {}
    const char* GetTypeName() override { return m_type; }
    const BoundingSphere* GetBoundingSphere() override { return hasSphere ? &sphere : nullptr; }
    bool hasSphere = true;

private:
    const char* m_type;
};

TEST_F(EsPetMainTest, ThePickTakesTheNearestCentreOfTheSpheresThatHoldThePoint)
{
    LoadAndActivate();
    std::vector<std::string> log;
    auto probe = [&](int id, float x, float radius, const char* type = "probe") {
        PickProbe* object = new PickProbe(&log, id, type);
        object->PlaceAt(x, 0, -10, radius);
        AddToRoom(object);
        return object;
    };
    // Around x = -10 on the line z = -10, far from the level's own objects.
    probe(210, -12, 3);
    probe(211, -9, 2);
    probe(212, -13, 1.5f);
    probe(213, -7, 2);
    // Never picked whatever their spheres: gone, a task, a tree, no sphere,
    // no collision volume.
    probe(200, -10, 5)->SetState(GameObject::kStateHidden);
    probe(201, -10, 5, "task");
    probe(202, -10, 5, "pet-tree");
    probe(203, -10, 5)->hasSphere = false;
    // Nothing to build a collision volume from, and no polygons in it.
    probe(206, -10, 5)->hasCollisionSolid = false;
    // A house storey and a dying pet, whose collision volume is gone.
    PetHouse* house = new PetHouse;
    house->SetId(204);
    house->SetSolid(SolidComponent::LoadSolid("coll_hex.leaf"));
    Orientation at;
    at.SetVertex(VertexBase(-10, 0, -10));
    house->SetOrientation(at);
    AddToRoom(house);
    ASSERT_NE(house->GetBoundingSphere(), nullptr);
    MeetingPet* dying = new MeetingPet(205, -10, &m_log);
    dying->sphere = BoundingSphere(-10, 0, -10, 5);
    dying->SetState(GameObject::kStateDying);
    AddToRoom(dying);

    const struct { float x; int picked; } kPoints[] = {
        // Inside 210 (1.5 from its centre) and 211 (1.5): equal, the lower id.
        {-10.5f, 210},
        // Inside 210 (2) and 211 (1): the nearer centre.
        {-10, 211},
        // Inside 210 and 212, 212's centre nearer.
        {-13.2f, 212},
        // Inside 213 only.
        {-6, 213},
        // Inside none.
        {-2, 0},
    };
    for (const auto& p : kPoints) {
        GameObject* picked = m_state->PickObject(VertexBase(p.x, 0, -10));
        EXPECT_EQ(picked ? picked->GetId() : 0, p.picked) << p.x;
    }
}

TEST_F(EsPetMainTest, APressWalksUnlessTheTutorialShowsAndTheDrawingClicksWhereTheMouseIs)
{
    LoadAndActivate();
    PetPlayer* keeper = GetPetPlayer();
    ASSERT_NE(keeper, nullptr);
    m_state->OnMouseButton(true, false, false);
    EXPECT_TRUE(keeper->IsMouseDown());

    // While it is down the drawing picks what lies under the mouse.
    std::vector<std::string> log;
    ProbeVisible* pet = new ProbeVisible(&log, 220, true);
    pet->PlaceAt(-10, 0, -10, 1);
    AddToRoom(pet);
    m_gl->SetMouseWorld(VertexBase(-10.2f, 0, -10));
    m_engine->InitRenderer();
    Printed([&] { m_engine->Draw(); });
    EXPECT_EQ(m_state->GetLastClickPoint(), VertexBase(-10.2f, 0, -10));
    EXPECT_EQ(m_state->GetLastClickId(), 220);
    m_gl->SetMouseWorld(VertexBase(-2, 0, -10));
    Printed([&] { m_engine->Draw(); });
    EXPECT_EQ(m_state->GetLastClickId(), 0);

    // A release always stops; a press while the tutorial box shows does
    // not walk.
    m_state->OnMouseButton(false, false, false);
    EXPECT_FALSE(keeper->IsMouseDown());
    Singleton<Tutorial>::Instance()->Show("Welcome to the zoo!");
    m_state->OnMouseButton(true, false, false);
    EXPECT_FALSE(keeper->IsMouseDown());
}

TEST_F(EsPetMainTest, EscapeReleasedPausesAndOtherKeysDoNot)
{
    LoadAndActivate();
    m_log.clear();
    m_state->OnKey(27, true);
    m_state->OnKey('a', true);
    m_state->OnKey('a', false);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_state);
    m_state->OnKey(27, false);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("pet-paused").GetPtr());
    EXPECT_EQ(m_log, std::vector<std::string>{"pet-paused:SetActive(1)"});
}

// An object that counts the times its keys were lost.
class KeysNotedTakeable : public PetTakeable {
public:
    const char* GetTypeName() override { return "keys-noted"; }
    void OnKeysLost() override { ++keysLost; }
    int keysLost = 0;
};

// The pause menu takes the keys: the object in use hears that the keys held
// now will not be released to it.
TEST_F(EsPetMainTest, ThePauseMenuTakesTheKeysFromTheObjectInUse)
{
    LoadAndActivate();
    KeysNotedTakeable* used = new KeysNotedTakeable;
    used->SetId(7900);
    m_engine->AddGameObject(0, 0, SharedPtr<GameObject>(used));
    PetPlayer* keeper = GetPetPlayer();
    ASSERT_NE(keeper, nullptr);
    keeper->SetUsedObject(used);
    ASSERT_EQ(keeper->GetUsedObject(), used);
    m_state->OnKey('z', true);
    EXPECT_EQ(used->keysLost, 0);
    m_state->OnKey(27, true);
    m_state->OnKey(27, false);
    ASSERT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("pet-paused").GetPtr());
    EXPECT_EQ(used->keysLost, 1);
    keeper->SetUsedObject(nullptr);
}

TEST_F(EsPetMainTest, TheEscapeButtonPausesUnlessTheTutorialShows)
{
    LoadAndActivate();
    PetPlayer* keeper = GetPetPlayer();
    ASSERT_NE(keeper, nullptr);
    // Over the button in the top left corner (2 by 1 text cells), drawn
    // from x 1 to 51 and y 29 to 54 below the 640 by 480 window's bar.
    m_engine->OnMousePos(20, 40);
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    tutorial->Show("Welcome to the zoo!");
    Printed([&] { m_engine->Draw(); });
    m_state->OnMouseButton(true, false, false);
    m_state->OnMouseButton(false, false, false);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_state);

    tutorial->Clear();
    Printed([&] { m_engine->Draw(); });
    ASSERT_TRUE(m_state->GetEscapeButton()->IsMouseOver());
    m_state->OnMouseButton(true, false, false);
    // A press over the button does not walk.
    EXPECT_FALSE(keeper->IsMouseDown());
    m_state->OnMouseButton(false, false, false);
    EXPECT_EQ(m_engine->GetCurrentState().GetPtr(), m_engine->GetEngineState("pet-paused").GetPtr());
}

TEST_F(EsPetMainTest, QuitSavesTheZooAndTheProgressAndTheZooComesBack)
{
    LoadAndActivate();
    PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
    ASSERT_NE(info, nullptr);
    info->AddToHeartScore(7);
    std::vector<std::string> objects;
    for (const auto& entry : m_engine->GetGameObjects()) {
        if (entry.first < 40000)
            objects.push_back(std::to_string(entry.first) + " " + entry.second->GetTypeName() + " at " +
                              entry.second->GetPosition().ToString(2));
    }

    Printed([&] { m_state->OnQuit(); });
    const std::string zoo = info->GetZooFileName();
    ASSERT_TRUE(std::filesystem::exists(zoo));
    ASSERT_TRUE(std::filesystem::exists(info->GetProgressFileName()));
    // The new zoo comes back word for word.
    EXPECT_EQ(ReadWhole(zoo), ReadWhole(DemoBuildDir() + "/gen/levels/level0.tovu2"));

    // The next run plays the saved zoo on, with the same objects where they
    // were and the progress read back.
    const std::string printed = StartNextRun();
    EXPECT_NE(printed.find("Playing " + zoo + ".\n"), std::string::npos) << printed;
    std::vector<std::string> again;
    for (const auto& entry : m_engine->GetGameObjects()) {
        if (entry.first < 40000)
            again.push_back(std::to_string(entry.first) + " " + entry.second->GetTypeName() + " at " +
                            entry.second->GetPosition().ToString(2));
    }
    EXPECT_EQ(again, objects);
    PetPlayerInfo* infoAgain = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
    ASSERT_NE(infoAgain, nullptr);
    EXPECT_EQ(infoAgain->GetHearts(), 7);
}

// The shell's message box, as the tests see it.
std::vector<std::string>& ShownBoxes()
{
    static std::vector<std::string> s_boxes;
    return s_boxes;
}

void RecordBox(const std::string& title, const std::string& text)
{
    ShownBoxes().push_back(title + "|" + text);
}

// A save that fails at quit (here a folder stands where the zoo file
// goes) is not lost without a word: the player is told in a message box.
TEST_F(EsPetMainTest, AQuitThatCannotSaveTellsThePlayerInAMessageBox)
{
    LoadAndActivate();
    PetPlayerInfo* info = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
    ASSERT_NE(info, nullptr);
    std::filesystem::create_directory(info->GetZooFileName());
    ShownBoxes().clear();
    m_engine->SetMessageBoxShower(&RecordBox);
    const std::string printed = Printed([&] { m_state->OnQuit(); });
    m_engine->SetMessageBoxShower(nullptr);
    EXPECT_NE(printed.find("Failed to save level data"), std::string::npos) << printed;
    const std::string dir = m_engine.Dir() + "/Tovu Kolbrin/";
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Tovu Kolbrin couldn't save the zoo|The zoo of name1 could "
                                                     "not be saved. The file errors.txt in " +
                                                     dir + " says why."});
    EXPECT_NE(ReadWhole(dir + "errors.txt").find("Tovu Kolbrin couldn't save the zoo: The zoo of name1"),
              std::string::npos);

    // A quit that saves shows nothing.
    std::filesystem::remove(info->GetZooFileName());
    ShownBoxes().clear();
    m_engine->SetMessageBoxShower(&RecordBox);
    Printed([&] { m_state->OnQuit(); });
    m_engine->SetMessageBoxShower(nullptr);
    EXPECT_TRUE(ShownBoxes().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(info->GetZooFileName()));
}

// A zoo that has been played comes back with what its pets have lived
// through: after a few frames of play the rabbit's egg (5000) is given
// meals, timers and affections of its own, and it has them again after the
// quit and the next start.
TEST_F(EsPetMainTest, APlayedZooComesBackWithItsPetsStatistics)
{
    LoadAndActivate();
    for (int frame = 0; frame < 4; ++frame)
        Frame(1.0 / 32);
    Pet* egg = dynamic_cast<Pet*>(m_engine->GetGameObject(5000).GetPtr());
    ASSERT_NE(egg, nullptr);
    ASSERT_TRUE(egg->GetStats());
    PetStats& lived = *egg->GetStats();
    lived.timeSinceLastMeal = 42.5f;
    lived.secondTimer = 100.25f;
    lived.thirdTimer = 7;
    lived.foodCount = 3;
    lived.SetTypeAffection("pet-food", 0.5f);
    lived.AddObjectAffection(5001, 2);
    Printed([&] { m_state->OnQuit(); });

    StartNextRun();
    Pet* again = dynamic_cast<Pet*>(m_engine->GetGameObject(5000).GetPtr());
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->GetStats());
    const PetStats& back = *again->GetStats();
    EXPECT_FLOAT_EQ(back.timeSinceLastMeal, 42.5f);
    EXPECT_FLOAT_EQ(back.secondTimer, 100.25f);
    EXPECT_FLOAT_EQ(back.thirdTimer, 7);
    EXPECT_FLOAT_EQ(back.foodCount, 3);
    EXPECT_FLOAT_EQ(back.GetTypeAffection("pet-food"), 0.5f);
    EXPECT_FLOAT_EQ(back.GetObjectAffection(5001), 2);
    EXPECT_EQ(again->GetSpecies(), "rabbit");
    EXPECT_TRUE(again->IsEgg());
}

TEST_F(EsPetMainTest, TheGatewaysLeadToTheMeadowAndBack)
{
    LoadAndActivate();
    Level* level = GetLevel();
    ASSERT_NE(level, nullptr);
    const SharedPtr<GameObject> keeper = m_engine->GetGameObject(1);
    ASSERT_TRUE(keeper);
    const struct {
        const char* name;
        // Where the keeper is put: inside the gateway's portal (sphere of
        // radius 1.2 around (16, 1, 5) in room 0, (-16, 1, 5) in room 1).
        float x, y, z;
        int roomAfter;
        // The landing place the portal leads to.
        float xAfter, zAfter;
    } kWays[] = {
        {"east gateway to the meadow", 16, 0.5f, 5, 1, -12, 5},
        {"west gateway back to the zoo", -16, 0.5f, 5, 0, 12, 5},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        Orientation at;
        at.SetVertex(VertexBase(way.x, way.y, way.z));
        keeper->SetOrientation(at);
        m_engine->SetTime(m_engine->GetElapsedTime() + 1.0 / 30);
        Printed([&] { m_engine->Update(); });

        EXPECT_EQ(level->GetRoomId(), way.roomAfter);
        EXPECT_EQ(keeper->GetRoomId(), way.roomAfter);
        EXPECT_EQ(m_engine->GetGameObjectsInRoom(level->GetId(), way.roomAfter).count(1), 1u);
        EXPECT_EQ(m_engine->GetGameObjectsInRoom(level->GetId(), 1 - way.roomAfter).count(1), 0u);
        const VertexBase landed = keeper->GetPosition();
        EXPECT_FLOAT_EQ(landed.x, way.xAfter);
        EXPECT_FLOAT_EQ(landed.z, way.zAfter);
        // Not sent straight back: a few frames later it is still there.
        for (int frame = 0; frame < 10; ++frame) {
            m_engine->SetTime(m_engine->GetElapsedTime() + 1.0 / 30);
            Printed([&] { m_engine->Update(); });
        }
        EXPECT_EQ(level->GetRoomId(), way.roomAfter);
        EXPECT_NEAR(keeper->GetPosition().x, way.xAfter, 1e-3);
    }
}

TEST_F(EsPetMainTest, APressPrintsItsFirstClickReadRightAfterTheEarlyPassAndAQuickClickWalks)
{
    LoadAndActivate();
    std::vector<std::string>& log = m_gl->Calls();
    // The perspective of the program, so that the view culls as it does.
    m_engine->InitRenderer();
    // One object drawn before the mouse is read, one after, both beside the
    // keeper, where the camera looks.
    for (bool earlyPass : {true, false}) {
        ProbeVisible* object = new ProbeVisible(&log, earlyPass ? 301 : 302, earlyPass);
        object->PlaceAt(5, 1, 8);
        AddToRoom(object);
    }
    m_gl->SetMouseWorld(VertexBase(2.5f, 0.02f, -7));
    // In the middle of the window, away from the escape button.
    m_engine->OnMousePos(320, 240);
    PetPlayer* keeper = GetPetPlayer();
    ASSERT_NE(keeper, nullptr);

    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "");
    // Pressed and released before the next drawing: that drawing still
    // hands the keeper the click.
    m_state->OnMouseButton(true, false, false);
    m_state->OnMouseButton(false, false, false);
    m_gl->ClearCalls();
    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "Mouse on the ground at 2.50, 0.02, -7.00.\n");
    EXPECT_EQ(m_state->GetLastClickPoint(), VertexBase(2.5f, 0.02f, -7));
    EXPECT_TRUE(keeper->IsWalking());
    EXPECT_EQ(keeper->GetDestination(), VertexBase(2.5f, 0.02f, -7));
    // Once per click: released, the next drawing reads no point.
    const std::vector<std::string> clicked = log;
    m_gl->ClearCalls();
    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "");
    EXPECT_EQ(IndexOf(log, "MouseToWorld"), log.size());
    log = clicked;

    const size_t scenery = IndexOf(log, "DrawTriList");
    const size_t early = IndexOf(log, "301:Draw");
    const size_t mouse = IndexOf(log, "MouseToWorld");
    const size_t late = IndexOf(log, "302:Draw");
    EXPECT_LT(scenery, early);
    EXPECT_LT(early, mouse);
    EXPECT_LT(mouse, late);
    EXPECT_LT(late, log.size());
}

// Beyond the first zoo's edge the window shows the sky, drawn without
// depth: the point under the mouse there is the far plane's, hundreds of
// units away (as a player's click once found it), over no ground of the
// room. Such a click neither walks the keeper nor is printed; one on the
// zoo's ground (2.5, -7) does both.
TEST_F(EsPetMainTest, AClickOnTheSkyBeyondTheZoosEdgeLeavesTheKeeperWhereHeIs)
{
    LoadAndActivate();
    m_engine->InitRenderer();
    m_engine->OnMousePos(320, 100);
    PetPlayer* keeper = GetPetPlayer();
    ASSERT_NE(keeper, nullptr);
    const VertexBase destination = keeper->GetDestination();

    m_gl->SetMouseWorld(VertexBase(518.56f, -1170.96f, -1014.99f));
    m_state->OnMouseButton(true, false, false);
    m_state->OnMouseButton(false, false, false);
    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "");
    EXPECT_FALSE(keeper->IsWalking());
    EXPECT_EQ(keeper->GetDestination(), destination);
    Frame(1.0 / 32);
    EXPECT_FALSE(keeper->IsWalking());

    m_gl->SetMouseWorld(VertexBase(2.5f, 0.02f, -7));
    m_state->OnMouseButton(true, false, false);
    m_state->OnMouseButton(false, false, false);
    EXPECT_EQ(Printed([&] { m_engine->Draw(); }), "Mouse on the ground at 2.50, 0.02, -7.00.\n");
    EXPECT_TRUE(keeper->IsWalking());
    EXPECT_EQ(keeper->GetDestination(), VertexBase(2.5f, 0.02f, -7));
}

// A player's key file in the save folder gives the running zoo more keys
// for the action: with "5 a" the key a does what the space bar does, so
// while the welcome shows it first reveals the rest of its page and then
// turns it; a key the file does not name does nothing.
TEST_F(EsPetMainTest, AKeyOfThePlayersKeyFileActsAsTheSpaceBarDoes)
{
    std::ofstream(GetSaveDir() + "keymap.cfg", std::ios::binary) << "// File version\n11\n\n5 a\n";
    LoadAndActivate();
    // The welcome shows from the second frame, a letter a frame; its first
    // ten letters cannot be skipped.
    for (int frame = 0; frame < 16; ++frame)
        Frame(1.0 / 32);
    Tutorial* tutorial = Singleton<Tutorial>::Instance();
    ASSERT_TRUE(tutorial->IsVisible());
    ASSERT_EQ(tutorial->GetPageIndex(), 0);
    const int revealed = tutorial->GetRevealed();
    int whole = 0;
    for (const std::string& line : tutorial->GetPages()[0])
        whole += static_cast<int>(line.size());
    ASSERT_GE(revealed, 10);
    ASSERT_LT(revealed, whole);

    m_engine->OnKey('c', true);
    m_engine->OnKey('c', false);
    EXPECT_EQ(tutorial->GetRevealed(), revealed);
    m_engine->OnKey('a', true);
    m_engine->OnKey('a', false);
    EXPECT_GE(tutorial->GetRevealed(), whole);
    EXPECT_EQ(tutorial->GetPageIndex(), 0);
    Frame(1.0 / 32);
    m_engine->OnKey('a', true);
    m_engine->OnKey('a', false);
    EXPECT_EQ(tutorial->GetPageIndex(), 1);
}

TEST_F(EsPetMainTest, TheArrowKeysLeaveTheKeeperAlone)
{
    LoadAndActivate();
    ASSERT_EQ(m_state->GetNumControlStyles(), 1);
    const SharedPtr<ControlStyle> style = m_state->GetControlStyle(0);
    // The player of the style is the keeper the level's "add-pet-player"
    // worker made: object 1.
    const SharedPtr<FreeMovingGameObject> player = style->GetPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player.GetPtr(), m_engine->GetGameObject(1).GetPtr());
    m_state->OnUp(true);
    m_state->OnLeft(true);
    style->Update();
    EXPECT_FLOAT_EQ(player->GetForwardVel(), 0);
    EXPECT_FLOAT_EQ(player->GetTurnVel(), 0);
    m_state->OnUp(false);
    m_state->OnLeft(false);
    m_state->OnDown(true);
    m_state->OnRight(true);
    style->Update();
    EXPECT_FLOAT_EQ(player->GetForwardVel(), 0);
    EXPECT_FLOAT_EQ(player->GetTurnVel(), 0);
}

TEST_F(EsPetMainTest, ThePlayerTakenThroughAGatewayMeetsNothingMoreOfTheRoomItLeft)
{
    LoadAndActivate();
    Level* level = GetLevel();
    ASSERT_NE(level, nullptr);
    const SharedPtr<GameObject> keeper = m_engine->GetGameObject(1);
    ASSERT_TRUE(keeper);
    // Object 150 of room 0 stands where the east gateway's portal (101)
    // puts the keeper in room 1, (-12, 1, 5); it comes after the portal in
    // the room's list.
    ContactCounter* left = new ContactCounter(150);
    left->sphere = BoundingSphere(-12, 1, 5, 1);
    AddToRoom(left);
    Orientation at;
    at.SetVertex(VertexBase(16, 0.5f, 5));
    keeper->SetOrientation(at);
    m_engine->SetTime(m_engine->GetElapsedTime() + 1.0 / 30);
    Printed([&] { m_engine->Update(); });

    EXPECT_EQ(level->GetRoomId(), 1);
    EXPECT_FLOAT_EQ(keeper->GetPosition().x, -12);
    EXPECT_EQ(left->contacts, 0);
}

TEST_F(EsPetMainTest, AFrameUpdatesTheCameraOnceAndDrawingAloneNever)
{
    LoadAndActivate();
    PetCamera* camera = ZooCamera();
    ASSERT_NE(camera, nullptr);
    // The engine's draw and update of one frame of 1/32 s: the look-up
    // falls by 10/32 and the height sinks by 1/32, once.
    Frame(1.0 / 32);
    EXPECT_FLOAT_EQ(camera->GetLookUp(), 19.6875f);
    EXPECT_FLOAT_EQ(camera->GetHeight(), 11.96875f);
    // A state drawing the zoo behind its own screen leaves it as it is.
    m_engine->SetTime(m_engine->GetElapsedTime() + 1.0 / 32);
    Printed([&] {
        m_engine->Draw();
        m_engine->Draw();
    });
    EXPECT_FLOAT_EQ(camera->GetLookUp(), 19.6875f);
    EXPECT_FLOAT_EQ(camera->GetHeight(), 11.96875f);
    Frame(1.0 / 32);
    EXPECT_FLOAT_EQ(camera->GetLookUp(), 19.375f);
}

TEST_F(EsPetMainTest, TheSkyIsSeenWhileTheCameraLooksUpAtTheStartOfPlay)
{
    LoadAndActivate();
    PetDayNightSky* sky = m_state->GetSky();
    ASSERT_NE(sky, nullptr);
    Time night;
    Time morning;
    Printed([&] {
        night = MakeTime(0, 30, 23, 15, 1, 2008);
        morning = MakeTime(0, 0, 3, 16, 1, 2008);
    });
    sky->SetClock([night] { return night; });
    Frame(1.0 / 32);
    EXPECT_FLOAT_EQ(sky->GetHour(), 23.5f);
    // Two seconds on the camera looks down at the keeper: no sky is drawn,
    // and the hour stays as the sky last read it.
    for (int frame = 0; frame < 64; ++frame)
        Frame(1.0 / 32);
    ASSERT_FLOAT_EQ(ZooCamera()->GetLookUp(), 0);
    sky->SetClock([morning] { return morning; });
    Frame(1.0 / 32);
    EXPECT_FLOAT_EQ(sky->GetHour(), 23.5f);
}

TEST_F(EsPetMainTest, TheFloatersAndFlowersAreUpdatedAndDrawnInTheScenePass)
{
    LoadAndActivate();
    std::vector<std::string>& log = m_gl->Calls();
    m_engine->InitRenderer();
    // An ordinary object and one drawn last, beside the keeper, where the
    // camera looks.
    ProbeVisible* ordinary = new ProbeVisible(&log, 301);
    ProbeVisible* last = new ProbeVisible(&log, 302);
    last->SetDrawLast(true);
    for (ProbeVisible* object : {ordinary, last}) {
        object->PlaceAt(5, 1, 8);
        AddToRoom(object);
    }
    m_gl->ClearCalls();
    Frame(1.0 / 32);
    EXPECT_FLOAT_EQ(Singleton<Floaters>::Instance()->GetFloater(0).GetAngle(), 1.0f / 32);
    EXPECT_FLOAT_EQ(Singleton<Floaters>::Instance()->GetFloater(2).GetAngle(), -0.75f / 32);

    // The ordinary objects, the flowers, the shadows, the floaters, the
    // objects drawn last.
    const size_t drawn = IndexOf(log, "301:Draw");
    const size_t shadow = IndexOf(log, "301:Shadow");
    const size_t drawnLast = IndexOf(log, "302:Draw");
    ASSERT_LT(drawn, shadow);
    ASSERT_LT(shadow, drawnLast);
    ASSERT_LT(drawnLast, log.size());
    auto count = [&](size_t from, size_t to, const std::string& start) {
        return std::count_if(log.begin() + from, log.begin() + to,
                             [&](const std::string& call) { return call.rfind(start, 0) == 0; });
    };
    // 200 flower leaves, then the 200 floater billboards in one list of two
    // triangles each.
    EXPECT_GE(count(drawn, shadow, "DrawTriList"), 200);
    EXPECT_EQ(count(drawn, shadow, "DrawQuad"), 0);
    EXPECT_EQ(count(shadow, drawnLast, "DrawTriList(400)"), 1);
}

}
}
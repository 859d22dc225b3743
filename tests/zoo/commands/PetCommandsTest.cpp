/*
 * Checks that commands run from HUD buttons act on the keeper, the HUD and the tutorial box
 * without touching the undo history. The fixture builds a history with a redo tail and keeps a
 * copy; tests run commands through the same handler and compare against that copy. Most tests
 * first bring a takeable to the keeper by a collision, which fills the HUD buttons, and then fetch
 * the command from there. The last test covers commands that outlive their object.
 */
#include "zoo/commands/PetCommand.h"

#include "gui/commands/SingleGuiCommandHandler.h"
#include "zoo/commands/PositionCommand.h"
#include "zoo/commands/ReadGraveCommand.h"
#include "zoo/player/PetPlayer.h"
#include "tests/zoo/player/PetPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// A command that the handler records.
class RecordedCommand : public GuiCommand {
public:
    // Returns true, unlike the HUD commands below, whose Do returns false and which leave the
    // history alone.
    bool Do() override { return true; }
};

// The keeper's zoo and a fresh command handler whose history holds two
// recorded commands, the second undone (a redo tail of one).
class PetCommandsTest : public testing::Test {
protected:
    PetCommandsTest()
    {
        // The handler is a singleton, so one left over from earlier would bring its own history
        // and upset the fixed size and cursor expected below.
        Singleton<SingleGuiCommandHandler>::Destroy();
        m_handler = Singleton<SingleGuiCommandHandler>::Instance();
        m_handler->DoCommand(SharedPtr<GuiCommand>(new RecordedCommand));
        m_handler->DoCommand(SharedPtr<GuiCommand>(new RecordedCommand));
        m_handler->Undo();
        // Copied after the undo. The copy's shared pointers keep both commands alive, so no new
        // command can get one of their addresses and pass the pointer comparison by chance.
        m_history = m_handler->GetHistory();
    }
    ~PetCommandsTest() override { Singleton<SingleGuiCommandHandler>::Destroy(); }

    // Runs the command through the handler, as a HUD button does.
    void Run(SharedPtr<PetCommand> command) { m_handler->DoCommand(command); }
    // Compares entries by pointer as well as by count: if a new command replaced the undone one,
    // the size would still be 2, but entry 1 would differ and the cursor would no longer be 1.
    void ExpectHistoryUnchanged() const
    {
        ASSERT_EQ(m_handler->GetHistory().size(), m_history.size());
        for (size_t i = 0; i < m_history.size(); ++i)
            EXPECT_EQ(m_handler->GetHistory()[i].GetPtr(), m_history[i].GetPtr());
        EXPECT_EQ(m_handler->GetCursor(), 1);
        EXPECT_TRUE(m_handler->CanRedo());
    }

    // Declared before the keeper and HUD pointers, because their initialisers read it and members
    // are initialised in order of declaration.
    KeeperWorld m_zoo;
    PetPlayer* m_keeper = m_zoo.keeper;
    Hud* m_hud = m_zoo.world.GetHud();
    SingleGuiCommandHandler* m_handler = nullptr;
    std::vector<SharedPtr<GuiCommand>> m_history;
};

TEST_F(PetCommandsTest, NoCommandOfTheHudEntersTheUndoHistory)
{
    TestTakeable* object = m_zoo.AddTakeable(20, 0.3f, 0, 0);
    BoxTakeable* block = m_zoo.AddBox(30, 2, 0, 2);
    TestTakeable* grave = m_zoo.AddTakeable(31, -2, 0, 2);
    const struct {
        const char* name;
        // Builds a new command on each call, so the direct Do and the run through the handler
        // below use separate objects.
        std::function<SharedPtr<PetCommand>()> make;
    } kCommands[] = {
        {"action", [] { return SharedPtr<PetCommand>(new PetTakeable::ActionCommand); }},
        {"drop", [] { return SharedPtr<PetCommand>(new PetTakeable::DropCommand); }},
        {"position", [&] { return SharedPtr<PetCommand>(new PositionCommand(block)); }},
        {"rotate", [] { return SharedPtr<PetCommand>(new CommandDragRotate); }},
        {"done", [] { return SharedPtr<PetCommand>(new CommandCancelDrag); }},
        {"read", [&] { return SharedPtr<PetCommand>(new ReadGraveCommand(grave, "Here lies Bob")); }},
        {"plain", [] { return SharedPtr<PetCommand>(new PetCommand); }},
    };
    object->OnPlayerCollision(m_keeper);
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        const SharedPtr<PetCommand> command = c.make();
        // The index is -1 for a command made by hand; the action fetched from button 0 in the next
        // test reports 0.
        EXPECT_EQ(command->GetButtonIndex(), -1);
        EXPECT_FALSE(command->Do());
        Run(c.make());
        ExpectHistoryUnchanged();
    }
}

// The action picks up what is at hand, and run again drops it.
TEST_F(PetCommandsTest, RunningTheActionTwiceActsTwice)
{
    TestTakeable* object = m_zoo.AddTakeable(20, 0.3f, 0, 0);
    object->OnPlayerCollision(m_keeper);
    ASSERT_EQ(m_hud->GetText(0), "pick up nice item");
    // Held across both runs, since picking up changes the button's text to "drop"; the second run
    // therefore uses this very command, not whatever the HUD holds by then.
    const SharedPtr<PetCommand> action = m_hud->GetCommand(0);
    EXPECT_EQ(action->GetButtonIndex(), 0);
    Run(action);
    EXPECT_EQ(m_keeper->GetCarried(), object);
    EXPECT_EQ(object->GetState(), PetTakeable::kStateCarried);
    EXPECT_EQ(m_hud->GetText(0), "drop");
    Run(action);
    EXPECT_EQ(m_keeper->GetCarried(), nullptr);
    EXPECT_EQ(object->GetState(), PetTakeable::kStateDropped);
    EXPECT_FALSE(m_hud->IsShown(0));
    ExpectHistoryUnchanged();
}

TEST_F(PetCommandsTest, DropWhereTheObjectRefusesLeavesItCarriedAndTheHudAsItWas)
{
    RefusingTakeable* block = m_zoo.AddAt(new RefusingTakeable(20), 0.3f, 0, 0);
    block->OnPlayerCollision(m_keeper);
    Run(m_hud->GetCommand(0));
    ASSERT_EQ(m_keeper->GetCarried(), block);
    const SharedPtr<PetCommand> drop = m_hud->GetCommand(0);
    ASSERT_EQ(m_hud->GetText(0), "drop");
    Run(drop);
    // Shows that the command got as far as asking the object; without this count, a command that
    // did nothing would pass the remaining checks too.
    EXPECT_EQ(block->refusedDrops, 1);
    EXPECT_EQ(m_keeper->GetCarried(), block);
    EXPECT_EQ(block->GetState(), PetTakeable::kStateCarried);
    EXPECT_EQ(block->GetCarrier(), m_keeper);
    EXPECT_EQ(m_hud->GetText(0), "drop");
    // The same pointer means that the button was not even set anew with an equal command.
    EXPECT_EQ(m_hud->GetCommand(0).GetPtr(), drop.GetPtr());
    EXPECT_FALSE(m_hud->IsShown(1));
    ExpectHistoryUnchanged();
}

TEST_F(PetCommandsTest, ReadShowsTheInscriptionInTheTutorialBox)
{
    TestTakeable* grave = m_zoo.AddTakeable(31, -2, 0, 2);
    m_hud->SetButton(2, "read", SharedPtr<PetCommand>(new ReadGraveCommand(grave, "Here lies Bob, a fine rabbit")));
    Run(m_hud->GetCommand(2));
    EXPECT_FALSE(m_hud->IsShown(2));
    EXPECT_EQ(m_zoo.world.GetTutorial()->GetShownTexts(), std::vector<std::string>{"Here lies Bob, a fine rabbit"});
}

// A grave or block that has left the game since its buttons were shown:
// the button does nothing at all (the HUD runs the commands of buttons it
// has hidden too).
TEST_F(PetCommandsTest, ACommandWhoseObjectHasGoneDoesNothing)
{
    const struct {
        const char* name;
        // False keeps the object in memory but out of the engine and level; true drops the last
        // references too, so the command outlives its object.
        bool isReleased;
    } kCases[] = {{"erased", false}, {"erased and released", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bool isGraveDestroyed = false;
        bool isBlockDestroyed = false;
        NotedTakeable* grave = m_zoo.AddAt(new NotedTakeable(31, &isGraveDestroyed), -2, 0, 2);
        NotedTakeable* block = m_zoo.AddAt(new NotedTakeable(30, &isBlockDestroyed), 2, 0, 2);
        const SharedPtr<PetCommand> read(new ReadGraveCommand(grave, "Here lies Bob"));
        const SharedPtr<PetCommand> position(new PositionCommand(block));
        // These references also keep the raw pointers valid for the RemoveGameObject calls, which
        // come after the engine has let go of the objects.
        SharedPtr<GameObject> heldGrave(grave);
        SharedPtr<GameObject> heldBlock(block);
        m_zoo.world.Engine()->EraseGameObject(31);
        m_zoo.world.Engine()->EraseGameObject(30);
        m_zoo.world.level->RemoveGameObject(grave);
        m_zoo.world.level->RemoveGameObject(block);
        if (c.isReleased) {
            heldGrave = SharedPtr<GameObject>();
            heldBlock = SharedPtr<GameObject>();
            // Both commands still exist here, so this also proves that they hold no counted
            // reference to their objects.
            ASSERT_TRUE(isGraveDestroyed && isBlockDestroyed);
        }
        // A marker on an otherwise unused button: its text must survive both runs, which shows
        // that neither command cleared or rewrote it.
        m_hud->SetButton(3, "something", SharedPtr<PetCommand>(new PetCommand));
        Run(read);
        Run(position);
        EXPECT_TRUE(m_zoo.world.GetTutorial()->GetShownTexts().empty());
        EXPECT_FALSE(m_keeper->IsPositionMode());
        EXPECT_EQ(m_keeper->GetClickedObject(), nullptr);
        EXPECT_EQ(m_hud->GetText(3), "something");
        ExpectHistoryUnchanged();
    }
}

}
}

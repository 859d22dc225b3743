/*
 * Checks which calls the engine makes on an installed sound player and what it returns to its
 * caller. The recording player notes each call in a list and answers with a result the test can
 * set, so one list shows the paths, the volumes and the order of calls. The fixture sets a fixed
 * file root before each test and puts the old one back afterwards, because the root is reached
 * through static calls and would otherwise leak into other tests.
 */
#include "engine/core/SingleEngine.h"

#include "foundation/files/File.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameState.h"
#include "tests/support/RecordingState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovu;

namespace {

// A silent player that logs what the engine asks of it.
class RecordingSoundPlayer : public SoundPlayer {
public:
    bool PlayWav(const std::string& name, float volume) override
    {
        // std::to_string writes six decimals, so a volume of 0.5f is logged as "0.500000".
        m_calls.push_back("PlayWav(" + name + "," + std::to_string(volume) + ")");
        return m_result;
    }
    bool PlaySong(const std::string& name) override
    {
        m_calls.push_back("PlaySong(" + name + ")");
        return m_result;
    }
    void StopSong() override { m_calls.push_back("StopSong"); }
    void Update() override { m_calls.push_back("Update"); }

    std::vector<std::string> m_calls;
    // The answer of both PlayWav and PlaySong; false plays the part of a player that could not
    // start the sound.
    bool m_result = true;
};

class SingleEngineSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldRoot = File::GetRoot();
        File::SetRoot("/game/data");
    }
    void TearDown() override { File::SetRoot(m_oldRoot); }

    FreshEngine m_engine;
    std::string m_oldRoot;
};

TEST_F(SingleEngineSoundTest, WithoutPlayerSoundCallsFail)
{
    EXPECT_FALSE(m_engine->GetSoundPlayer());
    EXPECT_FALSE(m_engine->PlayWav("click.wav", 1.0f));
    EXPECT_FALSE(m_engine->PlaySong("hammers.it"));
    // No player and no current state are set here; the update only has to get through.
    m_engine->Update();
}

TEST_F(SingleEngineSoundTest, EffectsPlayUnderFileRoot)
{
    SharedPtr<RecordingSoundPlayer> player(new RecordingSoundPlayer);
    m_engine->SetSoundPlayer(player);
    EXPECT_TRUE(m_engine->PlayWav("click.wav", 0.5f));
    player->m_result = false;
    EXPECT_FALSE(m_engine->PlayWav("click.wav", 1.0f));
    // The refused second call is in the list too, since the player logs before it answers.
    const std::vector<std::string> expected = {"PlayWav(/game/data/click.wav,0.500000)",
        "PlayWav(/game/data/click.wav,1.000000)"};
    EXPECT_EQ(player->m_calls, expected);
}

TEST_F(SingleEngineSoundTest, SongPlayingAlreadyIsNotRestarted)
{
    SharedPtr<RecordingSoundPlayer> player(new RecordingSoundPlayer);
    m_engine->SetSoundPlayer(player);
    EXPECT_TRUE(m_engine->PlaySong("hammers.it"));
    EXPECT_TRUE(m_engine->PlaySong("hammers.it"));
    EXPECT_TRUE(m_engine->PlaySong("other.it"));
    // The repeated request for hammers.it returns true without reaching the player. Each real
    // start is preceded by a StopSong.
    const std::vector<std::string> expected = {"StopSong", "PlaySong(/game/data/hammers.it)", "StopSong",
        "PlaySong(/game/data/other.it)"};
    EXPECT_EQ(player->m_calls, expected);
}

TEST_F(SingleEngineSoundTest, SongThatFailedToStartIsTriedAgain)
{
    SharedPtr<RecordingSoundPlayer> player(new RecordingSoundPlayer);
    m_engine->SetSoundPlayer(player);
    player->m_result = false;
    EXPECT_FALSE(m_engine->PlaySong("hammers.it"));
    player->m_result = true;
    EXPECT_TRUE(m_engine->PlaySong("hammers.it"));
    // A failed start must not be remembered as the playing song, or the second request would be
    // taken for a repeat and skipped.
    const std::vector<std::string> expected = {"StopSong", "PlaySong(/game/data/hammers.it)", "StopSong",
        "PlaySong(/game/data/hammers.it)"};
    EXPECT_EQ(player->m_calls, expected);
}

TEST_F(SingleEngineSoundTest, UpdateUpdatesPlayerBeforeState)
{
    SharedPtr<RecordingSoundPlayer> player(new RecordingSoundPlayer);
    m_engine->SetSoundPlayer(player);
    // The state writes into the player's own list, so the order between the two can be compared.
    m_engine->RegisterEngineState("a", new RecordingState(&player->m_calls, "a"));
    m_engine->ChangeState("a", 1);
    player->m_calls.clear();
    m_engine->Update();
    EXPECT_EQ(player->m_calls, (std::vector<std::string>{"Update", "a:Update"}));
}

TEST_F(SingleEngineSoundTest, FirstLoadingStepSetsVolumesFromSettings)
{
    SharedPtr<RecordingSoundPlayer> player(new RecordingSoundPlayer);
    m_engine->SetSoundPlayer(player);
    m_engine->GetGameState()->SetFloat("sound", 0.25f, false);
    m_engine->GetGameState()->SetFloat("music", 0.75f, false);
    m_engine->SetProgressCallback([] {});
    // One step is enough to set the volumes, though loading is not finished and the step returns
    // false.
    EXPECT_FALSE(m_engine->LoadStep());
    EXPECT_FLOAT_EQ(player->GetWavMaxVolume(), 0.25f);
    EXPECT_FLOAT_EQ(player->GetSongMaxVolume(), 0.75f);
}

}

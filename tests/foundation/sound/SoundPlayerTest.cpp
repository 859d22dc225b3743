/*
 * Runs a plain SoundPlayer through its calls: playing files that do not exist still reports
 * success and prints nothing, and volume limits read back as set.
 */
#include "foundation/sound/SoundPlayer.h"

#include <gtest/gtest.h>

namespace Tovu {
namespace {

TEST(SoundPlayer, SilentPlayerAcceptsEverythingAndKeepsVolumes)
{
    SharedPtr<SoundPlayer> player(new SoundPlayer);
    EXPECT_EQ(player->GetWavMaxVolume(), 1.0f);
    EXPECT_EQ(player->GetSongMaxVolume(), 1.0f);
    EXPECT_FALSE(player->GetGlueFile());
    // Capturing starts after construction, so the check covers the play, stop and update calls.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(player->PlayWav("missing.wav", 1.0f));
    EXPECT_TRUE(player->PlaySong("missing.it"));
    player->StopSong();
    player->Update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    player->SetWavMaxVolume(0.25f);
    player->SetSongMaxVolume(0.0f);
    EXPECT_EQ(player->GetWavMaxVolume(), 0.25f);
    EXPECT_EQ(player->GetSongMaxVolume(), 0.0f);
}

}
}

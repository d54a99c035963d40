// Sound and music levels: 0 off, 1 low, 3 high; any other level is stored and changes nothing.
// A level that turns the music on plays the current track again.
#include <gtest/gtest.h>

#include "app/CheckersApp.h"
#include "sound/IMusic.h"
#include "sound/ISoundSystem.h"
#include "support/AppTestHost.h"

namespace {

using testsupport::AppTestHost;

struct Channel {
  const char* name;
  void (CCheckersApp::*set)(int32_t);
  int32_t (CCheckersApp::*get)() const;
  bool (ISoundSystem::*enabled)();
  float (ISoundSystem::*volume)();
};

const Channel kChannels[] = {
    {"sound", &CCheckersApp::SetSoundVolume, &CCheckersApp::GetSoundVolume, &ISoundSystem::IsSoundEnabled,
     &ISoundSystem::GetSoundVolume},
    {"music", &CCheckersApp::SetMusicVolume, &CCheckersApp::GetMusicVolume, &ISoundSystem::IsMusicEnabled,
     &ISoundSystem::GetMusicVolume},
};

TEST(VolumeLevels, EachLevelSetsTheChannelOrLeavesItAsItWas) {
  struct Level {
    int32_t level;
    bool enabled;
    float volume;  // hundredths of a decibel
  };
  // From level 3 (on, full volume), as the start-up applied it.
  const Level levels[] = {{0, false, -10000.0f}, {1, true, -1000.0f}, {3, true, 0.0f},
                          {2, true, 0.0f},       {4, true, 0.0f},     {-1, true, 0.0f}};
  for (const Channel& channel : kChannels) {
    for (const Level& l : levels) {
      SCOPED_TRACE(std::string(channel.name) + " level " + std::to_string(l.level));
      AppTestHost host;
      ASSERT_TRUE(host.Start(""));
      CCheckersApp* app = host.App();
      ISoundSystem* sound = GetSoundSystem();
      (app->*channel.set)(l.level);
      EXPECT_EQ(l.level, (app->*channel.get)());
      EXPECT_EQ(l.enabled, (sound->*channel.enabled)());
      EXPECT_FLOAT_EQ(l.volume, (sound->*channel.volume)());
      host.End();
      EXPECT_EQ(DWORD(l.level), host.RegistryInt(channel.name[0] == 's' ? "SOUNDVOL" : "MUSICVOL").value_or(99));
    }
  }
}

// Level 2 at start-up leaves both as the sound manager's start left them: sound on, music off.
TEST(VolumeLevels, LevelTwoAtStartChangesNothing) {
  AppTestHost host;
  host.SetRegistryInt("SOUNDVOL", 2);
  host.SetRegistryInt("MUSICVOL", 2);
  ASSERT_TRUE(host.Start(""));
  EXPECT_TRUE(GetSoundSystem()->IsSoundEnabled());
  EXPECT_FALSE(GetSoundSystem()->IsMusicEnabled());
  host.App()->SetMusicVolume(3);
  EXPECT_TRUE(GetSoundSystem()->IsMusicEnabled());
}

TEST(VolumeLevels, TurningTheMusicOnPlaysTheTrackAgain) {
  AppTestHost host;
  host.WriteMusic("theme.ogg");
  ASSERT_TRUE(host.Start("PlayMusic('theme.ogg')\n"));
  CCheckersApp* app = host.App();
  IMusic* music = app->GetMusic();
  ASSERT_NE(nullptr, music);
  EXPECT_TRUE(music->IsPlaying());

  struct Step {
    int32_t level;
    bool playing;
  };
  const Step steps[] = {{0, false}, {2, false}, {1, true}, {0, false}, {3, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    app->SetMusicVolume(s.level);
    EXPECT_EQ(s.playing, music->IsPlaying());
  }
  // Stopped by hand, it starts again with a level of 1 or 3.
  music->Stop();
  app->SetMusicVolume(1);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FLOAT_EQ(-1000.0f, music->GetVolume());
}

TEST(Music, PlayMusicReplacesTheTrackAndANullFileOnlyStopsIt) {
  AppTestHost host;
  host.WriteMusic("one.ogg");
  host.WriteMusic("two.ogg");
  ASSERT_TRUE(host.Start(""));
  CCheckersApp* app = host.App();
  app->PlayMusic("one.ogg", true, 0.0f, false);
  ASSERT_NE(nullptr, app->GetMusic());
  app->PlayMusic("two.ogg", false, 0.0f, false);
  ASSERT_NE(nullptr, app->GetMusic());
  EXPECT_TRUE(app->GetMusic()->IsPlaying());
  EXPECT_EQ(1, app->GetMusic()->GetRefCount());  // the first track is gone, not kept aside

  app->PlayMusic(nullptr, true, 0.0f, false);
  EXPECT_EQ(nullptr, app->GetMusic());
  app->PlayMusic("missing.ogg", true, 0.0f, false);
  EXPECT_EQ(nullptr, app->GetMusic());
  app->PlayMusic("one.ogg", true, 0.0f, false);
  app->StopMusic();
  EXPECT_EQ(nullptr, app->GetMusic());
}

}  // namespace

// "scores.dat" as the game reads it at its start, then the calls the Records screen and the end
// of a game make on the records it found: each of the first records' results at every level and
// sign (and a few outside them), its arcade score and avatar, the removal of a record, and saving.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "records/GameSettings.h"
#include "records/Scores.h"

namespace {

// Every call saves, so a file of many records takes its first few only.
constexpr int kRecordsAsked = 4;

void AskRecords(CScores& scores) {
  const int count = scores.GetPlayerCount();
  for (int number = -1; number <= count && number < kRecordsAsked; ++number) {
    const char* stored = scores.GetPlayerName(number);
    if (!stored) continue;
    const std::string name = stored;
    for (int level = 0; level <= 12; ++level) {
      for (int sign = -2; sign <= 2; ++sign) {
        scores.GetResultVsComputer(name, sign, level);
        scores.AddResultVsComputer(name, sign, level);
      }
    }
    scores.GetArcadeScore(name);
    scores.UpdateArcadeScore(name, 1000);
    scores.GetAvatar(name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Scratch& scratch = fuzzing::Scratch::Get();
  scratch.Write("scores.dat", fuzzing::Bytes(data, size));
  fuzzing::Handle([&] {
    CGameSettings settings;
    CScores scores(&settings);
    AskRecords(scores);
    scores.GetAvatar(settings.GetPlayerName());
    scores.GetAvatar(settings.GetHotseatName());
    scores.RemovePlayer(-1);
    scores.RemovePlayer(scores.GetPlayerCount());
    scores.RemovePlayer(0);
    scores.Save();
  });
  scratch.Clear();
  return 0;
}

// The game in progress: its start and end, and its players' avatars and arcade scores. Player
// index 0 is the first side's player, any other number the second's. Without a game the getters
// answer 0 and the setters do nothing.
#include "app/CheckersApp.h"
#include "client/CheckersClient.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "scripting/Bindings.h"

namespace bindings {

namespace {

CPlayer* CheckPlayer(lua_State* L, int index) {
  const int32_t number = LuaCheckInt(L, index);
  CCheckersClient* client = CCheckersClient::GetInstance();
  return client ? client->GetPlayer(number == 0 ? 0 : 1) : nullptr;
}

// A person's avatar is that of the name the game gave them: the hot-seat name for the second of
// two people at this machine, the player's name for anyone else.
int32_t PersonAvatar(lua_State* L, int seat, const CPlayer* other) {
  CGameSettings& settings = Settings(L);
  CScores& scores = Scores(L);
  const bool hotSeat = seat == 1 && other && other->type == CPlayer::kPerson;
  return scores.GetAvatar(hotSeat ? settings.GetHotseatName() : settings.GetPlayerName());
}

}  // namespace

// The peer's avatar from the network set-up, the computer's level, a person's record's avatar.
int w_GetAvatarForPlayer(lua_State* L) {
  const int32_t number = LuaCheckInt(L, 1);
  const int seat = number == 0 ? 0 : 1;
  CCheckersClient* client = CCheckersClient::GetInstance();
  const CPlayer* player = client ? client->GetPlayer(seat) : nullptr;
  const CPlayer* other = client ? client->GetPlayer(1 - seat) : nullptr;
  double avatar = 0;
  if (player && player->type == CPlayer::kNetwork)
    avatar = player->avatar;
  else if (player && player->type == CPlayer::kComputer)
    avatar = Settings(L).m_diffLevel[seat];
  else if (player)
    avatar = PersonAvatar(L, seat, other);
  lua_pushnumber(L, avatar);
  return 1;
}

// The score as an integer (truncated toward zero).
int w_SetArcadeScoreForPlayer(lua_State* L) {
  const int32_t score = LuaCheckInt(L, 2);
  if (CPlayer* player = CheckPlayer(L, 1)) player->score = float(score);
  return 0;
}

// The integer part of the score + 0.5.
int w_GetArcadeScoreForPlayer(lua_State* L) {
  const CPlayer* player = CheckPlayer(L, 1);
  lua_pushnumber(L, player ? LuaToInt32(double(player->score) + 0.5) : 0);
  return 1;
}

// The draw messages to the peer; nothing without a game.
int w_OfferDraw(lua_State*) {
  if (CCheckersClient* client = CCheckersClient::GetInstance()) client->OfferDraw();
  return 0;
}

int w_AcceptDraw(lua_State*) {
  if (CCheckersClient* client = CCheckersClient::GetInstance()) client->AcceptDraw();
  return 0;
}

int w_DeclineDraw(lua_State*) {
  if (CCheckersClient* client = CCheckersClient::GetInstance()) client->DeclineDraw();
  return 0;
}

int w_StartGame(lua_State* L) {
  App(L).StartGame();
  return 0;
}

// result: > 0 the first side won, < 0 the second, 0 a draw.
int w_EndGame(lua_State* L) {
  const int32_t result = LuaCheckInt(L, 1);
  App(L).EndGame(result);
  return 0;
}

}  // namespace bindings

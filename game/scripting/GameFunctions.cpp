/*
 * Connects the Lua names that scripts call to the C++ functions behind them, and gives those
 * functions their way to the running game. Registration walks one constant table, each row pairing
 * a script name with its function. When a script later calls one, the function fetches the part it
 * needs through the four accessors here, which look it up afresh and keep no pointer between
 * calls. An accessor either returns a usable reference or raises a Lua error, so callers need no
 * null test on its result.
 */
#include "scripting/GameFunctions.h"

#include "app/CheckersApp.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/RulesEngine.h"
#include "scripting/Bindings.h"

namespace bindings {

// The other accessors that start from the application go through here, so a missing application is
// reported before a missing part. The reference is meant for the current call: nothing here keeps
// the application alive.
CCheckersApp& App(lua_State* L) {
  CCheckersApp* app = CCheckersApp::GetExisting();
  // luaL_error does not return, which is why the dereference below is reached only with a valid
  // pointer. In a Lua built as C it leaves by a long jump that skips C++ destructors, so a binding
  // should hold no object that needs one, such as a std::string, when it calls an accessor.
  if (!app) luaL_error(L, "the game is not running");
  return *app;
}

// Can fail in two ways with different messages: no application, raised inside App, or an
// application whose settings are null.
CGameSettings& Settings(lua_State* L) {
  CGameSettings* settings = App(L).GetSettings();
  if (!settings) luaL_error(L, "the game has no settings");
  return *settings;
}

// Unlike its neighbours this does not go through App: the records come from the free function
// GetScores, and L serves only to raise the error. A script calling WriteScoreFile without records
// therefore gets the message about player records, not the one about the game not running.
CScores& Scores(lua_State* L) {
  CScores* scores = GetScores();
  if (!scores) luaL_error(L, "the game has no player records");
  return *scores;
}

// The engine belongs to the application, so this too needs App to succeed first. w_RestoreLevel
// calls it before Settings, so with both missing the script hears about the engine.
CRulesEngine& Engine(lua_State* L) {
  CRulesEngine* engine = App(L).GetEngine();
  if (!engine) luaL_error(L, "the game has no rules engine");
  return *engine;
}

}  // namespace bindings

namespace {

using namespace bindings;

// In the order the game has always registered them.
const LuaFunction kGameFunctions[] = {
    LuaEntry<w_GetScreenRes>("GetScreenRes"),
    LuaEntry<w_SetScreenRes>("SetScreenRes"),
    LuaEntry<w_GetSoundVolume>("GetSoundVolume"),
    LuaEntry<w_SetSoundVolume>("SetSoundVolume"),
    LuaEntry<w_GetMusicVolume>("GetMusicVolume"),
    LuaEntry<w_SetMusicVolume>("SetMusicVolume"),
    LuaEntry<w_GetFXEnabled>("GetFXEnabled"),
    LuaEntry<w_SetFXEnabled>("SetFXEnabled"),
    LuaEntry<w_PlayMusic>("PlayMusic"),
    LuaEntry<w_StopMusic>("StopMusic"),
    LuaEntry<w_SetProfiler>("SetProfiler"),
    LuaEntry<w_ParticleEffect>("StartParticleEffect"),
    LuaEntry<w_ParticleEffect>("EndParticleEffect"),
    LuaEntry<w_AddTextToConsole>("AddTextToConsole"),
    LuaEntry<w_ClearConsole>("ClearConsole"),
    LuaEntry<w_PlaceConsole>("PlaceConsole"),
    LuaEntry<w_AddChatMessage>("AddChatMessage"),
    LuaEntry<w_IsNetworkGame>("IsNetworkGame"),
    LuaEntry<w_AddEnvironmentObject>("AddEnvironmentObject"),
    LuaEntry<w_DefineSquare>("DefineSquare"),
    LuaEntry<w_StartCamera>("StartCamera"),
    LuaEntry<w_GetCameraSpeed>("GetCameraSpeed"),
    LuaEntry<w_SetCameraSpeed>("SetCameraSpeed"),
    LuaEntry<w_AddLight>("AddLight"),
    LuaEntry<w_DefineCaptureSpot>("DefineCaptureSpot"),
    LuaEntry<w_SetSelectionOK>("SetSelectionOK"),
    LuaEntry<w_SetSelectionBAD>("SetSelectionBAD"),
    LuaEntry<w_SetSelectionLEGAL1>("SetSelectionLEGAL1"),
    LuaEntry<w_SetSelectionLEGAL2>("SetSelectionLEGAL2"),
    LuaEntry<w_SetSelectionSELECTED>("SetSelectionSELECTED"),
    LuaEntry<w_SetShadow>("SetShadow"),
    LuaEntry<w_AddPiece>("AddPiece"),
    LuaEntry<w_SetPieceTexture>("SetPieceTexture"),
    LuaEntry<w_SetSpecularData>("SetSpecularData"),
    LuaEntry<w_SkyDome>("SkyDome"),
    LuaEntry<w_GroundPlane>("GroundPlane"),
    LuaEntry<w_GetTutorialLevel>("GetTutorialLevel"),
    LuaEntry<w_SetTutorialLevel>("SetTutorialLevel"),
    LuaEntry<w_GetDifficultyLevel>("GetDifficultyLevel"),
    LuaEntry<w_SetDifficultyLevel>("SetDifficultyLevel"),
    LuaEntry<w_ConfigureLevel>("ConfigureLevel"),
    LuaEntry<w_RestoreLevel>("RestoreLevel"),
    LuaEntry<w_GetCurrentPlayer>("GetCurrentPlayer"),
    LuaEntry<w_GetAvatarForPlayer>("GetAvatarForPlayer"),
    LuaEntry<w_GetPlayerType>("GetPlayerType"),
    LuaEntry<w_SetPlayerType>("SetPlayerType"),
    LuaEntry<w_WriteScoreFile>("WriteScoreFile"),
    LuaEntry<w_GetPlayerName>("GetPlayerName"),
    LuaEntry<w_SetPlayerName>("SetPlayerName"),
    LuaEntry<w_GetPlayerAvatar>("GetPlayerAvatar"),
    LuaEntry<w_SetPlayerAvatar>("SetPlayerAvatar"),
    LuaEntry<w_GetHotseatName>("GetHotseatName"),
    LuaEntry<w_SetHotseatName>("SetHotseatName"),
    LuaEntry<w_GetHotseatAvatar>("GetHotseatAvatar"),
    LuaEntry<w_SetHotseatAvatar>("SetHotseatAvatar"),
    LuaEntry<w_GetNumberOfPlayers>("GetNumberOfPlayers"),
    LuaEntry<w_GetPlayerNameNumbered>("GetPlayerNameNumbered"),
    LuaEntry<w_GetPlayerNumberForName>("GetPlayerNumberForName"),
    LuaEntry<w_RemovePlayerNumbered>("RemovePlayerNumbered"),
    LuaEntry<w_GetRecordForName_vsAI>("GetRecordForName_vsAI"),
    LuaEntry<w_SetArcadeScoreForName>("SetArcadeScoreForName"),
    LuaEntry<w_GetArcadeScoreForName>("GetArcadeScoreForName"),
    LuaEntry<w_SetArcadeScoreForPlayer>("SetArcadeScoreForPlayer"),
    LuaEntry<w_GetArcadeScoreForPlayer>("GetArcadeScoreForPlayer"),
    LuaEntry<w_GetPieceVariation>("GetPieceVariation"),
    LuaEntry<w_SetPieceVariation>("SetPieceVariation"),
    LuaEntry<w_GetJumpRequiredWhenPossible>("GetJumpRequiredWhenPossible"),
    LuaEntry<w_SetJumpRequiredWhenPossible>("SetJumpRequiredWhenPossible"),
    LuaEntry<w_SetEnvScript>("SetEnvScript"),
    LuaEntry<w_SetPieceScript>("SetPieceScript"),
    LuaEntry<w_GetEnvScript>("GetEnvScript"),
    LuaEntry<w_GetPieceScript>("GetPieceScript"),
    LuaEntry<w_IsDraw>("IsDraw"),
    LuaEntry<w_OfferDraw>("OfferDraw"),
    LuaEntry<w_AcceptDraw>("AcceptDraw"),
    LuaEntry<w_DeclineDraw>("DeclineDraw"),
    LuaEntry<w_ClearBoard>("ClearBoard"),
    LuaEntry<w_PlacePiece>("PlacePiece"),
    LuaEntry<w_GetUnlockLevel>("GetUnlockLevel"),
    LuaEntry<w_SetUnlockLevel>("SetUnlockLevel"),
    LuaEntry<w_JoinMPGame>("JoinMPGame"),
    LuaEntry<w_HostMPGame>("HostMPGame"),
    LuaEntry<w_GetIPAddr>("GetIPAddr"),
    LuaEntry<w_SetIPAddr>("SetIPAddr"),
    LuaEntry<w_QuitProgram>("QuitProgram"),
    LuaEntry<w_StartGame>("StartGame"),
    LuaEntry<w_EndGame>("EndGame"),
};

}  // namespace

// The table is passed as a whole, with no count or end marker beside it, so adding a function
// takes a declaration in Bindings.h, its definition and one row. A function may fill several rows:
// w_ParticleEffect answers to two names.
void RegisterGameFunctions(lua_State* L) { LuaRegister(L, kGameFunctions); }

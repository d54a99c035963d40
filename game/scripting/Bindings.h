// The game's Lua functions, one file per area, and what they share: the parts of the running
// application they act on. Each reads and checks all its arguments before it makes anything.
#pragma once

#include "lua/LuaBridge.h"

class CCheckersApp;
class CGameSettings;
class CRulesEngine;
class CScores;

namespace bindings {

// The running application and its parts; a Lua error while there is none (only a state that
// the application did not open can see that).
CCheckersApp& App(lua_State* L);
CGameSettings& Settings(lua_State* L);
CScores& Scores(lua_State* L);
CRulesEngine& Engine(lua_State* L);

// Display, sound, music and the profiler.
int w_GetScreenRes(lua_State* L);
int w_SetScreenRes(lua_State* L);
int w_GetSoundVolume(lua_State* L);
int w_SetSoundVolume(lua_State* L);
int w_GetMusicVolume(lua_State* L);
int w_SetMusicVolume(lua_State* L);
int w_GetFXEnabled(lua_State* L);
int w_SetFXEnabled(lua_State* L);
int w_PlayMusic(lua_State* L);
int w_StopMusic(lua_State* L);
int w_SetProfiler(lua_State* L);
int w_ParticleEffect(lua_State* L);

// The text console and chat.
int w_AddTextToConsole(lua_State* L);
int w_ClearConsole(lua_State* L);
int w_PlaceConsole(lua_State* L);
int w_AddChatMessage(lua_State* L);
int w_IsNetworkGame(lua_State* L);

// The scene: scenery, squares, capture spots, lights, markers, pieces, sky dome, ground plane.
int w_AddEnvironmentObject(lua_State* L);
int w_DefineSquare(lua_State* L);
int w_AddLight(lua_State* L);
int w_DefineCaptureSpot(lua_State* L);
int w_SetSelectionOK(lua_State* L);
int w_SetSelectionBAD(lua_State* L);
int w_SetSelectionLEGAL1(lua_State* L);
int w_SetSelectionLEGAL2(lua_State* L);
int w_SetSelectionSELECTED(lua_State* L);
int w_SetShadow(lua_State* L);
int w_AddPiece(lua_State* L);
int w_SetPieceTexture(lua_State* L);
int w_SetSpecularData(lua_State* L);
int w_SkyDome(lua_State* L);
int w_GroundPlane(lua_State* L);

// The orbit camera.
int w_StartCamera(lua_State* L);
int w_GetCameraSpeed(lua_State* L);
int w_SetCameraSpeed(lua_State* L);

// Settings, levels and players.
int w_GetTutorialLevel(lua_State* L);
int w_SetTutorialLevel(lua_State* L);
int w_GetDifficultyLevel(lua_State* L);
int w_SetDifficultyLevel(lua_State* L);
int w_GetPlayerType(lua_State* L);
int w_SetPlayerType(lua_State* L);
int w_GetPlayerName(lua_State* L);
int w_SetPlayerName(lua_State* L);
int w_GetPlayerAvatar(lua_State* L);
int w_SetPlayerAvatar(lua_State* L);
int w_GetHotseatName(lua_State* L);
int w_SetHotseatName(lua_State* L);
int w_GetHotseatAvatar(lua_State* L);
int w_SetHotseatAvatar(lua_State* L);
int w_GetPieceVariation(lua_State* L);
int w_SetPieceVariation(lua_State* L);
int w_GetJumpRequiredWhenPossible(lua_State* L);
int w_SetJumpRequiredWhenPossible(lua_State* L);
int w_SetEnvScript(lua_State* L);
int w_SetPieceScript(lua_State* L);
int w_GetEnvScript(lua_State* L);
int w_GetPieceScript(lua_State* L);
int w_GetUnlockLevel(lua_State* L);
int w_SetUnlockLevel(lua_State* L);
int w_GetIPAddr(lua_State* L);
int w_SetIPAddr(lua_State* L);

// Player records.
int w_WriteScoreFile(lua_State* L);
int w_GetNumberOfPlayers(lua_State* L);
int w_GetPlayerNameNumbered(lua_State* L);
int w_GetPlayerNumberForName(lua_State* L);
int w_RemovePlayerNumbered(lua_State* L);
int w_GetRecordForName_vsAI(lua_State* L);
int w_SetArcadeScoreForName(lua_State* L);
int w_GetArcadeScoreForName(lua_State* L);

// The rules engine.
int w_ConfigureLevel(lua_State* L);
int w_RestoreLevel(lua_State* L);
int w_GetCurrentPlayer(lua_State* L);
int w_IsDraw(lua_State* L);
int w_ClearBoard(lua_State* L);
int w_PlacePiece(lua_State* L);

// The game in progress.
int w_GetAvatarForPlayer(lua_State* L);
int w_SetArcadeScoreForPlayer(lua_State* L);
int w_GetArcadeScoreForPlayer(lua_State* L);
int w_OfferDraw(lua_State* L);
int w_AcceptDraw(lua_State* L);
int w_DeclineDraw(lua_State* L);
int w_StartGame(lua_State* L);
int w_EndGame(lua_State* L);

// Network play and the program.
int w_JoinMPGame(lua_State* L);
int w_HostMPGame(lua_State* L);
int w_QuitProgram(lua_State* L);

}  // namespace bindings

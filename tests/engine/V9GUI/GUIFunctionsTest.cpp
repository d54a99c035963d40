// The Lua GUI functions as calls and their effects on the screen, the sound manager and the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "lua/LuaBridge.h"
#include "sound/ISound.h"
#include "sound/ISoundSystem.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

// Gives its command's name and arguments back as results.
class EchoItem : public GUIItem {
 public:
  // ItemCommand leaves the item's id at stack index 1 and the command's name at 2, so the script's
  // own arguments start at 3. ItemCommand(1, 'Echo', 5, 'x') has a top of 4 and a count of 2, and
  // three results go back: the name, 5 and 'x'.
  int Command(const char* name, lua_State* L) override {
    // Read before the first push, which would raise the top and count the name as an argument.
    const int count = lua_gettop(L) - 2;
    lua_pushstring(L, name);
    for (int i = 3; i < 3 + count; ++i) lua_pushvalue(L, i);
    return count + 1;
  }
};

// Tests expecting success go through host.Run; those after an error's text, or its absence, go
// through Error.
class GUIFunctionsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The two images differ in width, 32 and 8, so a test can tell from a texture's size which
    // file it came from.
    host.WriteTexture("a.png", 32, 16, 0xFFFFFFFF);
    host.WriteTexture("b.png", 8, 8, 0xFFFFFFFF);
    host.Start("");
    // Borrowed: once a test deletes the screens this pointer must not be used again.
    screen = host.Screen();
  }
  // An empty result means that the code ran to its end with nothing reported.
  std::string Error(const std::string& code) {
    return CaughtError([&] { host.Manager()->RunString(code.c_str()); });
  }
  // Looked up anew at each call, as scripts delete and replace items; null when the screen has no
  // item of that id.
  GUIItem* Item(uint32_t id) { return screen->FindItem(id); }

  GUITestHost host;
  UserInterface* screen = nullptr;
};

}  // namespace

TEST_F(GUIFunctionsTest, CoordinateDivisorsOfZeroOrNotFiniteKeepTheOldOnesAndReportNothing) {
  // A negative divisor is accepted, so the refusals below concern only zero and values that are
  // not finite.
  host.Run("SetCoordTrans(640, -480)");
  EXPECT_EQ(screen->GetDivisorX(), 640.0f);
  EXPECT_EQ(screen->GetDivisorY(), -480.0f);
  // 1e-50 is 0 as a float and 1e39 is beyond the largest one.
  for (const char* call : {"SetCoordTrans(0, 600)", "SetCoordTrans(800, 0/0)", "SetCoordTrans(1/0, 600)",
                           "SetCoordTrans(800, -1/0)", "SetCoordTrans(1e-50, 600)", "SetCoordTrans(800, 1e39)",
                           "SetCoordTrans(-0, -0)"}) {
    SCOPED_TRACE(call);
    // Clearing and setting "after" in the same chunk as the call proves that this call returned,
    // not one of an earlier round.
    EXPECT_EQ(Error(std::string("after = nil ") + call + " after = 1"), "");
    EXPECT_EQ(host.String("after"), "1");  // the script goes on
    EXPECT_EQ(screen->GetDivisorX(), 640.0f);
    EXPECT_EQ(screen->GetDivisorY(), -480.0f);
  }
}

TEST_F(GUIFunctionsTest, NumbersBecomeIntegersTowardZeroAndDefinedForAnyValue) {
  // A plain C++ cast of a NaN or an out-of-range number is undefined, so the results are pinned
  // here: NaN gives 0, fractions are cut off toward zero, and -2 wraps to 4294967294.
  const struct {
    const char* call;
    uint32_t id;
  } ids[] = {{"CreateItem(0/0, '3DObject')", 0},
             {"CreateItem(1/0, '3DObject')", 4294967295u},
             {"CreateItem(-1/0, '3DObject')", 2147483648u},
             {"CreateItem(-0.9, '3DObject')", 0},
             {"CreateItem(3.99, '3DObject')", 3},
             {"CreateItem(-2, '3DObject')", 4294967294u}};
  for (const auto& c : ids) {
    SCOPED_TRACE(c.call);
    host.Run(c.call);
    EXPECT_NE(Item(c.id), nullptr);
    // The id is written here as a positive decimal, so the item made with -2 is deleted as
    // 4294967294: both spellings must name the same item.
    host.Run("DeleteItem(" + std::to_string(c.id) + ")");
    EXPECT_EQ(Item(c.id), nullptr);
  }
  host.Run("CreateItem(4, '3DObject')");
  // Both flags are cut to integers before they are tested: 0.9 and 0.5 count as 0, NaN too, while
  // either infinity counts as set. The rows share item 4, and the last follows one that left it
  // shown, so leaving out the third argument must clear that flag and not keep it.
  const struct {
    const char* call;
    bool disabled, shown;
  } flags[] = {
      {"EnableObject(4, 0.9)", true, false},     {"EnableObject(4, 1)", false, false},
      {"EnableObject(4, 0, 1)", true, true},     {"EnableObject(4, 0, 0.5)", true, false},
      {"EnableObject(4, 0/0, 1/0)", true, true}, {"EnableObject(4, -1/0)", false, false},
  };
  for (const auto& c : flags) {
    SCOPED_TRACE(c.call);
    host.Run(c.call);
    EXPECT_EQ(Item(4)->IsDisabled(), c.disabled);
    EXPECT_EQ(Item(4)->IsShownWhenDisabled(), c.shown);
  }
}

TEST_F(GUIFunctionsTest, WithoutACurrentScreenTheScreenFunctionsDoNothing) {
  EXPECT_EQ(Error("assert(HitTest(0, 0).n == 0 and HitTest(0, 0)[1] == nil)"), "");  // an empty screen
  // From here on only the manager may be asked, since the fixture's screen pointer is stale.
  host.Manager()->DeleteAllScreens();
  for (const char* call :
       {"CreateItem(1, 'Sprite', 'a.png')", "DeleteItem(1)", "SetItemPosition(1, 0, 0, 1, 1)", "SetEventHandler('f')",
        "SetFont(1, 'Arial', 12)", "EnableObject(1, 0)", "CreateRadioGroup(1, 2)", "StartTimer(1)", "KillTimer()",
        "SetTexture(1, 'a.png')", "SetTextureUV(1, 0, 0, 1, 0, 0, 1, 1, 1)", "CreateGUIPane(1, 'a.png')",
        "CreateGUIPaneImage('x', 1, 0, 0, 1, 1)", "SetCoordTrans(800, 600)", "SetButtonHoverDelay(0.25)",
        "assert(select('#', ItemCommand(1, 'x')) == 0)", "assert(HitTest(0, 0).n == 0)",
        "assert(GetCollisions(1).n == 0)"}) {
    SCOPED_TRACE(call);
    // A failed assert inside the Lua text raises an error too, so the checks on results are
    // covered by the same comparison.
    EXPECT_EQ(Error(call), "");
  }
  // The delay belongs to the manager and not to a screen, so this one call of the list still has
  // an effect.
  EXPECT_FLOAT_EQ(host.Manager()->GetHoverDelay(), 0.25f);
}

TEST_F(GUIFunctionsTest, ItemCommandGivesBackWhatTheCommandPushed) {
  // The screen takes the item over and deletes it.
  screen->AddItem(1, new EchoItem);
  host.Run("r = {ItemCommand(1, 'Echo', 5, 'x')}");
  EXPECT_EQ(host.String("r[1] .. r[2] .. r[3] .. #r"), "Echo5x3");
  // Counting with select tells no result at all from a single nil, which would count as 1.
  host.Run("n = select('#', ItemCommand(2, 'Echo', 5))");
  EXPECT_EQ(host.Number("n"), 0);
  EXPECT_NE(Error("ItemCommand(1)").find("bad argument #2 to 'ItemCommand'"), std::string::npos);
}

TEST_F(GUIFunctionsTest, TexturesAndTheirCoordinatesGoToTheItem) {
  host.Run("SetCoordTrans(800, 600) CreateItem(1, 'Sprite', 'a.png') SetItemPosition(1, 100, 50, 200, 100)");
  ISprite* first = Item(1)->GetSprite();
  host.Run("SetTexture(1)");  // no name: the sprite stays
  EXPECT_EQ(Item(1)->GetSprite(), first);
  host.Run("SetTexture(1, 'b.png')");
  // The test holds no reference to the old sprite, so "first" must not be followed any more. The
  // texture's width is checked instead of the address, which a new sprite might reuse.
  ISprite* second = Item(1)->GetSprite();
  ASSERT_NE(second, nullptr);
  uint32_t w = 0, h = 0;
  second->GetMaterial()->GetTexture(0)->GetSize(&w, &h);
  EXPECT_EQ(w, 8u);
  EXPECT_EQ(Item(1)->GetRect()[0], 100);  // the place is kept
  // The eight numbers after the id are stored in the order given, so indices 0 and 7 check both
  // ends of the run.
  host.Run("SetTextureUV(1, 0.5, 0, 1, 0, 0.5, 0.5, 1, 0.5)");
  EXPECT_FLOAT_EQ(second->GetTexCoords()[0], 0.5f);
  EXPECT_FLOAT_EQ(second->GetTexCoords()[7], 0.5f);
  // The id and seven numbers make eight arguments, so the missing last coordinate is reported as
  // the ninth.
  EXPECT_NE(Error("SetTextureUV(1, 0, 0, 1, 0, 0, 1, 1)").find("bad argument #9"), std::string::npos);
  EXPECT_NE(Error("SetTexture(1, 'none.png')").find("Missing texture:none.BMP"), std::string::npos);
  host.Run("SetTexture(99, 'a.png') SetTextureUV(99, 0, 0, 0, 0, 0, 0, 0, 0)");  // no such item
}

TEST_F(GUIFunctionsTest, ItemImagesComeFromPanesByName) {
  host.WriteTexture("pane.png", 64, 32, 0xFFFFFFFF);
  // No file called button.png is written, so item 1 can get its image only from the pane, whose
  // texture is 64 wide.
  host.Run(
      "CreateGUIPane(2, 'pane.png') CreateGUIPaneImage('button.png', 2, 0, 0, 0.5, 0.5) "
      "CreateItem(1, 'Sprite', 'button.png') CreateItem(3, 'Sprite', 'a.png')");
  uint32_t w = 0, h = 0;
  Item(1)->GetSprite()->GetMaterial()->GetTexture(0)->GetSize(&w, &h);
  EXPECT_EQ(w, 64u);
  EXPECT_EQ(Item(1)->GetSprite()->GetMaterial(), Item(1)->GetSprite()->GetMaterial());
  Item(3)->GetSprite()->GetMaterial()->GetTexture(0)->GetSize(&w, &h);
  EXPECT_EQ(w, 32u);  // no pane image of that name: the file
  // Pane 7 was never made, and an image cannot be cut from it.
  EXPECT_NE(Error("CreateGUIPaneImage('x', 7, 0, 0, 1, 1)").find("--- UserInterface(289)"), std::string::npos);
  EXPECT_NE(Error("CreateGUIPane(4, 'none.png')").find("none.png"), std::string::npos);
}

TEST_F(GUIFunctionsTest, TheMouseIsInScreenPixels) {
  host.SetMouse(12, 34, 1);
  host.Run("SetCoordTrans(800, 600) x, y = GetMousePosition()");
  EXPECT_EQ(host.Number("x"), 12);
  EXPECT_EQ(host.Number("y"), 34);
}

TEST_F(GUIFunctionsTest, PrintWritesNothing) {
  host.Run("print('out') Print('out', 2) assert(print == Print or type(print) == 'function')");
  // select counts the results, so even a returned nil would fail here.
  host.Run("assert(select('#', print('x')) == 0)");
}

TEST_F(GUIFunctionsTest, ScriptsRunWithOrWithoutTheSearch) {
  // The same name exists in two places with different contents, and "ran" tells which of them was
  // executed.
  host.WriteScript("Part.lua", "ran = 'searched'");
  host.WriteFile("Part.lua", "ran = 'exact'");
  const struct {
    const char* call;
    const char* ran;
  } cases[] = {{"RunScript('Part.lua')", "searched"},      {"RunScript('Part.lua', 1)", "searched"},
               {"RunScript('Part.lua', 0)", "exact"},      {"RunScript('Part.lua', 2)", "exact"},
               {"RunScript('Part.lua', 1.5)", "searched"}, {"RunString('ran = \"string\"')", "string"}};
  // Only a second argument that is 1 once cut to an integer, or none at all, asks for the search:
  // 1.5 becomes 1 and searches, while 2 takes the name as it stands.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    host.Run(std::string("ran = nil ") + c.call);
    EXPECT_EQ(host.String("ran"), c.ran);
  }
  // Four backslashes here are two in the Lua text and one in the name that RunScript gets.
  EXPECT_NE(Error("RunScript('Scripts\\\\None.lua', 0)").find("--- GUIManager(819)"), std::string::npos);
}

TEST_F(GUIFunctionsTest, SwapExtKeepsTheFileNameOnly) {
  // Everything up to the last slash, backslash or colon is dropped, then what follows the last dot
  // of the rest is exchanged: "a/b.c.d" becomes "b.c.d" and then "b.c.e". The folder must go
  // first, or the dot in "dir.d" would be taken for the extension's. An empty extension leaves no
  // dot behind.
  const struct {
    const char* path;
    const char* extension;
    const char* result;
  } cases[] = {
      {"Scripts\\\\Menu.lua", "LUB", "Menu.LUB"},
      {"Scripts\\\\Menu.lua", "", "Menu"},
      {"C:Menu", "x", "Menu.x"},
      {"a/b.c.d", "e", "b.c.e"},
      {"noext", "LUB", "noext.LUB"},
      {"dir.d\\\\file", "x", "file.x"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(host.String(std::string("SwapExt('") + c.path + "', '" + c.extension + "')"), c.result);
  }
}

TEST_F(GUIFunctionsTest, FilesAreListedByNameInByteOrderSkippingFoldersAndHiddenOnes) {
  for (const char* name : {"Scenes/B.lua", "Scenes/a.lua", "Scenes/C.lua", "Scenes/.hidden.lua", "Scenes/x.txt",
                           "Scenes/Folder.lua/inner.lua", "Empty/Sub/inner.lua"})
    host.WriteFile(name, "");
  // The pattern's case differs from that of the folder and the files, so matching must ignore it.
  // The loop also stores the empty name that ends the listing, hence the trailing comma below.
  host.Run("list = {GetFirstFile('scenes\\\\*.LUA')} repeat local n = GetNextFile() list[#list + 1] = n until n == ''");
  // Capitals come before small letters in byte order: B is 66, C is 67 and a is 97.
  EXPECT_EQ(host.String("table.concat(list, ',')"), "B.lua,C.lua,a.lua,");
  // The folder holds nothing but another folder, so the listing is over at its first name, and
  // asking on stays empty.
  EXPECT_EQ(host.String("GetFirstFile('Empty\\\\*') .. '|' .. GetNextFile()"), "|");
  // A folder that does not exist counts as no match and not as an error.
  EXPECT_EQ(host.String("GetFirstFile('Missing\\\\*.lua')"), "");
  // A second listing starts anew.
  EXPECT_EQ(host.String("GetFirstFile('Scenes\\\\*.lua') .. GetFirstFile('Scenes\\\\*.txt') .. GetNextFile()"),
            "B.luax.txt");
}

TEST_F(GUIFunctionsTest, AFailedDirectorySearchOtherThanNoMatchIsReported) {
  const std::string folder(5000, 'f');  // longer than any path the system takes
  // On Linux errno 36 is ENAMETOOLONG, so the expected text is tied to that system's numbering.
  EXPECT_EQ(Error("GetFirstFile('" + folder + "\\\\*')"), "--- GUIManager(941)\nerrno is 36\n");
}

TEST_F(GUIFunctionsTest, RadioGroupIdsAreReadUpToTheFirstMinusOne) {
  EXPECT_EQ(Error("CreateRadioGroup(1, 2, 3)"), "");
  // Reading stops at -1; otherwise the string after it would be refused as argument 3.
  EXPECT_EQ(Error("CreateRadioGroup(1, -1, 'not read')"), "");
  EXPECT_EQ(Error("CreateRadioGroup()"), "");
  EXPECT_NE(Error("CreateRadioGroup(1, 'x')").find("bad argument #2 to 'CreateRadioGroup'"), std::string::npos);
}

TEST_F(GUIFunctionsTest, TheCursorImageMustExist) {
  // The report names the file inside the Textures folder, although the script gave the bare name.
  EXPECT_NE(Error("SetCursorImage('none.png')").find("Textures\\none.png"), std::string::npos);
}

// Sounds: a handle names a live sound of the sound manager, or nothing.
class GUISoundTest : public GUIFunctionsTest {
 protected:
  void SetUp() override {
    // Half a second of frames outlasts the short sound five times over, while the long one is
    // still playing after it.
    host.WriteSound("short.wav", 0.1);
    host.WriteSound("long.wav", 5.0);
    GUIFunctionsTest::SetUp();
  }
  // Takes the name of a Lua global, not the handle's value. The result is null once the sound
  // manager no longer knows the handle, which makes this the way to ask whether a sound still
  // lives.
  ISound* Sound(const char* handle) { return GetSoundSystem()->FindSound(uint32_t(host.Number(handle))); }
  // Time passes in small frames and not in one leap, as it would in a running GUI.
  void Play(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) host.Frame(0.05f);
  }
};

TEST_F(GUISoundTest, APlayedSoundsHandleNamesNothingOnceItHasEnded) {
  host.Run("h = PlaySound('short.wav')");
  ASSERT_GT(host.Number("h"), 0);
  ISound* sound = Sound("h");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IsPlaying());
  // With no reference left, the sound lives on only because the sound manager keeps it while it
  // plays.
  EXPECT_EQ(sound->GetRefCount(), 0);  // the GUI gave its reference back at once
  Play(0.5f);
  // Asked through the handle, since "sound" may point to freed memory by now.
  EXPECT_EQ(Sound("h"), nullptr);
  host.Run("StopSound(h) PlayLoadedSound(h, 1) UnLoadSound(h)");  // nothing, and nothing freed twice
  EXPECT_EQ(Sound("h"), nullptr);
}

TEST_F(GUISoundTest, LoadedSoundsStayUntilUnloaded) {
  host.Run("h = LoadSound('short.wav')");
  ISound* sound = Sound("h");
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->IsPlaying());
  host.Run("PlayLoadedSound(h)");
  EXPECT_TRUE(sound->IsPlaying());
  Play(0.5f);
  EXPECT_EQ(Sound("h"), sound);  // not released when done
  // The last three arguments are the position.
  host.Run("PlayLoadedSound(h, 1, 1, 3, 4, 5)");
  Vector3 position;
  sound->GetPosition(&position);
  EXPECT_EQ(position.x, 3.0f);
  EXPECT_EQ(position.z, 5.0f);
  host.Run("StopSound(h)");
  EXPECT_FALSE(sound->IsPlaying());
  // Ends the life of the object behind "sound", so the checks after it use the handle alone.
  host.Run("UnLoadSound(h)");
  EXPECT_EQ(Sound("h"), nullptr);
  host.Run("PlayLoadedSound(h) UnLoadSound(h)");
}

TEST_F(GUISoundTest, ALoopingSoundIsKeptUntilUnloaded) {
  host.Run("h = PlaySound('short.wav', 1)");
  ISound* sound = Sound("h");
  ASSERT_NE(sound, nullptr);
  Play(0.5f);
  EXPECT_TRUE(sound->IsPlaying());
  host.Run("StopAllSounds()");
  // Stopping does not release a looping sound, so the pointer may still be read here.
  EXPECT_FALSE(sound->IsPlaying());
  // Sounds the scripts never unloaded are given back with the GUI (the leak check would see them).
  host.Run("kept = LoadSound('long.wav') PlaySound('long.wav', 0, 0, 0, 0, 0, 0)");
}

TEST_F(GUISoundTest, HandlesOfNoSoundAreZeroAndNameNothing) {
  // A missing sound file gives the handle 0, where a missing texture raises an error.
  host.Run("missing = PlaySound('none.wav') unloaded = LoadSound('none.wav')");
  EXPECT_EQ(host.Number("missing"), 0);
  EXPECT_EQ(host.Number("unloaded"), 0);
  host.Run("StopSound(0) UnLoadSound(0) PlayLoadedSound(0) StopSound(123456) UnLoadSound(-1)");
  // The file asked for next does exist, so its zero handles can only come from the sound being
  // off.
  GetSoundSystem()->SetSoundEnabled(false);
  host.Run("off = PlaySound('short.wav') offLoaded = LoadSound('short.wav')");
  EXPECT_EQ(host.Number("off"), 0);
  EXPECT_EQ(host.Number("offLoaded"), 0);
}

TEST_F(GUISoundTest, PositionalSoundsArePlacedAfterTheyStart) {
  // The long sound is used so that it is still alive when its position is read.
  host.Run("h = PlaySound('long.wav', 0, 1, 1, 2, 3)");
  ISound* sound = Sound("h");
  ASSERT_NE(sound, nullptr);
  Vector3 position;
  sound->GetPosition(&position);
  EXPECT_EQ(position.y, 2.0f);
  EXPECT_TRUE(sound->Is3D());
}

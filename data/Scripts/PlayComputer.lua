-- Play the Computer: the player's name and avatar, the computer's level (1 to 10, those above the
-- unlocked level locked), the captures rule and the scene; Start begins the game.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
RunScript('Setup.lua')
SetEventHandler('PlayComputer.OnEvent')

PlayComputer = {}
PlayComputer.ids = {
  name = 10,  -- its well; the field is 11
  avatar = 12,  -- the left button; the ring is 13, the right button 14
  slower = 18, harder = 19, badges = 20,  -- the badges of levels 1 to 10 are 20 to 29
  level = 30,
  captures = 40,
  scenes = 50,
  back = 60, start = 63,
  note = 70,
}
local ids = PlayComputer.ids
local level = 1

Menu.Backdrop(1)
Menu.Image(2, 'panel_large.png', 40, 40, 720, 520)
Menu.Heading(3, 'Play the Computer', 262, 66, 360)
Menu.Text(4, 'Your name', 96, 125, 130, 22)
Setup.NameField(ids.name, 236, 120)
Menu.Text(5, 'Avatar', 96, 189, 130, 22)
Setup.AvatarRing(ids.avatar, 236, 172)
Menu.Text(6, 'Level', 96, 257, 130, 22)
Menu.Button(ids.slower, 'minus', 236, 250)
for i = 0, 9 do
  CreateItem(ids.badges + i, 'SpriteList')
  ItemCommand(ids.badges + i, 'AddSprite', 1, 'GUI\\level_' .. (i + 1) .. '.png', 2,
              'GUI\\level_' .. (i + 1) .. '_locked.png')
end
Menu.Button(ids.harder, 'plus', 676, 250)
Menu.Text(ids.level, '', 290, 300, 380, 19, Menu.gold)
Setup.Captures(ids.captures, 96, 350)
Setup.SceneList(ids.scenes, 510, 340)
Menu.Text(ids.note, '', 96, 430, 380, 19, Menu.gold)
Setup.Buttons(ids.back)
Menu.Cursor()

local titles = {'a beginner', 'a beginner', 'a novice', 'a club player', 'a club player', 'a strong player',
                'a strong player', 'an expert', 'a master', 'the grand master'}

-- The badges: the chosen level large, the locked ones greyed; the buttons stop at the ends.
local function ShowLevel()
  local unlocked = math.max(1, math.min(10, GetUnlockLevel()))
  level = math.max(1, math.min(level, unlocked))
  for i = 0, 9 do
    local badge = ids.badges + i
    ItemCommand(badge, 'SetSpriteID', i + 1 > unlocked and 2 or 1)
    if i + 1 == level then
      SetItemPosition(badge, 280 + i * 39, 246, 46, 46)
    else
      SetItemPosition(badge, 285 + i * 39, 252, 34, 34)
    end
  end
  ItemCommand(ids.level, 'SetString', 'Level ' .. level .. ': the computer plays as ' .. titles[level] .. '.')
  if level > 1 then ItemCommand(ids.slower, 'Enable') else ItemCommand(ids.slower, 'Disable') end
  if level < unlocked then ItemCommand(ids.harder, 'Enable') else ItemCommand(ids.harder, 'Disable') end
end

local function Refresh()
  local name = GetPlayerName()
  ItemCommand(ids.name + 1, 'SetString', name)
  Setup.ShowAvatar(ids.avatar, name ~= '' and GetPlayerAvatar() or 1)
  level = GetDifficultyLevel(1)
  ShowLevel()
  ItemCommand(ids.captures, 'Set', GetJumpRequiredWhenPossible())
  Setup.ShowScene(ids.scenes)
  ItemCommand(ids.note, 'SetString', '')
end

local function ConfirmName()
  return Setup.ConfirmName(ids.name, ids.avatar, GetPlayerName, SetPlayerName, GetPlayerAvatar)
end

local function Begin()
  if not ConfirmName() then
    ItemCommand(ids.note, 'SetString', 'Type your name first.')
    Setup.Focus(ids.name, true)
    return
  end
  SetPlayerAvatar(Setup.Avatar(ids.avatar))
  Setup.StartGame(ids.captures, ids.scenes, 1, 2, level)
end

PlayComputer.Refresh, PlayComputer.Begin, PlayComputer.rings = Refresh, Begin, {ids.avatar}

function PlayComputer.OnEvent(id, event, a, b, c, d)
  if event == 3 and id == ids.name + 1 then
    Setup.Focus(ids.name, true)
  elseif event == 9 and id == ids.name + 1 then
    ConfirmName()
  elseif event == 0 and (id == ids.slower or id == ids.harder) then
    Menu.Click()
    level = level + (id == ids.harder and 1 or -1)
    ShowLevel()
  else
    Setup.OnEvent(PlayComputer, id, event)
  end
end

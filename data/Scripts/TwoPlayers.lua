-- Two Players at this machine: both names and avatars (the first player is the player's name,
-- the second the hot-seat name), the captures rule and the scene; Start begins the game.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
RunScript('Setup.lua')
SetEventHandler('TwoPlayers.OnEvent')

TwoPlayers = {}
TwoPlayers.ids = {
  firstName = 10, firstAvatar = 12,  -- each name's field and each ring as Setup lays them out
  secondName = 20, secondAvatar = 22,
  captures = 40,
  scenes = 50,
  back = 60, start = 63,
  note = 70,
}
local ids = TwoPlayers.ids

-- Each seat's name and avatar in the settings and the player records.
local seats = {
  {name = ids.firstName, avatar = ids.firstAvatar, get = GetPlayerName, set = SetPlayerName,
   getAvatar = GetPlayerAvatar, setAvatar = SetPlayerAvatar},
  {name = ids.secondName, avatar = ids.secondAvatar, get = GetHotseatName, set = SetHotseatName,
   getAvatar = GetHotseatAvatar, setAvatar = SetHotseatAvatar},
}

Menu.Backdrop(1)
Menu.Image(2, 'panel_large.png', 40, 40, 720, 520)
Menu.Heading(3, 'Two Players', 302, 66, 300)
Menu.Text(4, 'First player', 96, 125, 130, 22)
Setup.NameField(ids.firstName, 236, 120)
Setup.AvatarRing(ids.firstAvatar, 236, 164)
Menu.Text(5, 'Second player', 96, 255, 130, 22)
Setup.NameField(ids.secondName, 236, 250)
Setup.AvatarRing(ids.secondAvatar, 236, 294)
Setup.Captures(ids.captures, 96, 392)
Setup.SceneList(ids.scenes, 510, 320)
Menu.Text(ids.note, '', 96, 432, 400, 19, Menu.gold)
Setup.Buttons(ids.back)
Menu.Cursor()

local function Refresh()
  for _, seat in ipairs(seats) do
    local name = seat.get()
    ItemCommand(seat.name + 1, 'SetString', name)
    Setup.ShowAvatar(seat.avatar, name ~= '' and seat.getAvatar() or 1)
    Setup.Focus(seat.name, false)
  end
  ItemCommand(ids.captures, 'Set', GetJumpRequiredWhenPossible())
  Setup.ShowScene(ids.scenes)
  ItemCommand(ids.note, 'SetString', '')
end

local function SeatOfField(id)
  for _, seat in ipairs(seats) do
    if id == seat.name + 1 then return seat end
  end
end

local function ConfirmName(seat)
  return Setup.ConfirmName(seat.name, seat.avatar, seat.get, seat.set, seat.getAvatar)
end

local function Begin()
  for i, seat in ipairs(seats) do
    if not ConfirmName(seat) then
      ItemCommand(ids.note, 'SetString', 'Type the ' .. (i == 1 and 'first' or 'second') .. " player's name first.")
      Setup.Focus(seat.name, true)
      return
    end
  end
  if GetPlayerName() == GetHotseatName() then
    ItemCommand(ids.note, 'SetString', 'The two players need names of their own.')
    Setup.Focus(ids.secondName, true)
    return
  end
  for _, seat in ipairs(seats) do seat.setAvatar(Setup.Avatar(seat.avatar)) end
  Setup.StartGame(ids.captures, ids.scenes, 1, 1, GetDifficultyLevel(1))
end

TwoPlayers.Refresh, TwoPlayers.Begin, TwoPlayers.rings = Refresh, Begin, {ids.firstAvatar, ids.secondAvatar}

function TwoPlayers.OnEvent(id, event, a, b, c, d)
  if event == 3 and SeatOfField(id) then
    for _, seat in ipairs(seats) do
      if seat.name + 1 ~= id then ConfirmName(seat) end
    end
    Setup.Focus(id - 1, true)
  elseif event == 9 and SeatOfField(id) then
    ConfirmName(SeatOfField(id))
  else
    Setup.OnEvent(TwoPlayers, id, event)
  end
end

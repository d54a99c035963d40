-- Network Game: the player's name and avatar, then either hosting (as the first or the second side,
-- with the captures rule) or joining a host by its address. While the other player is awaited a
-- dialog shows the busy draughtsmen and a Cancel button; once the set-up is done (event 108) the
-- game screen takes over.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
RunScript('Setup.lua')
SetEventHandler('Network.OnEvent')

Network = {}
Network.ids = {
  name = 10,  -- its well; the field is 11
  avatar = 12,  -- the left button; the ring is 13, the right button 14
  first = 20, second = 22,  -- radio boxes, each with its label after it
  captures = 24,
  host = 30,  -- its icon and label take the two ids after it, as for join, back and cancel
  address = 40,  -- its well; the field is 41
  join = 43,
  note = 50,
  back = 60,
  dialog = 70, heading = 71, text = 72, busy = 73, cancel = 74,
}
local ids = Network.ids
local tick = 0.1

Menu.Backdrop(1)
Menu.Image(2, 'panel_large.png', 40, 40, 720, 520)
Menu.Heading(3, 'Network Game', 262, 72, 360)
Menu.Text(4, 'Your name', 96, 125, 130, 22)
Setup.NameField(ids.name, 236, 120)
Menu.Text(5, 'Avatar', 96, 189, 130, 22)
Setup.AvatarRing(ids.avatar, 236, 172)
Menu.Text(6, 'Host a game', 96, 257, 130, 22)
Menu.Radio(ids.first, 236, 252, 'Play first', 100)
Menu.Radio(ids.second, 376, 252, 'Play second', 110)
CreateRadioGroup(ids.first, ids.second)
Menu.LabelledButton(ids.host, 'small', 560, 248, 'icon_network.png', 'Host')
Setup.Captures(ids.captures, 236, 296)
Menu.Text(7, 'Join a game', 96, 371, 130, 22)
Setup.NameField(ids.address, 236, 366)
Menu.LabelledButton(ids.join, 'small', 560, 364, 'icon_next.png', 'Join')
Menu.Text(ids.note, '', 96, 424, 610, 19, Menu.gold)
Menu.LabelledButton(ids.back, 'small', 232, 476, 'icon_back.png', 'Back')
Menu.Cursor()

-- The screen's own labels and controls, hidden while the dialog is open.
local covered = {4, 5, 6, 7, ids.note}
for _, id in ipairs({ids.name, ids.address}) do covered[#covered + 1] = id covered[#covered + 1] = id + 1 end
for id = ids.avatar, ids.avatar + 2 do covered[#covered + 1] = id end
for id = ids.first, ids.captures + 1 do covered[#covered + 1] = id end
for _, id in ipairs({ids.host, ids.join, ids.back}) do
  for part = 0, 2 do covered[#covered + 1] = id + part end
end

-- The waiting dialog over the screen; Network.waiting says what is awaited: 'connecting' (the
-- join is made at the next tick, so that the dialog is drawn first), 'joined' or 'hosting'.
local function CloseDialog()
  for _, id in ipairs({ids.dialog, ids.heading, ids.text, ids.busy}) do DeleteItem(id) end
  for part = 0, 2 do DeleteItem(ids.cancel + part) end
  Menu.Show(covered, true)
  Network.waiting = nil
  KillTimer()
end

local function OpenDialog(waiting, text)
  CloseDialog()
  Network.waiting = waiting
  Menu.Show(covered, false)
  Menu.Dialog(ids.dialog, ids.heading, 'Waiting')
  Menu.Text(ids.text, text, 232, 250, 340, 20)
  CreateItem(ids.busy, 'SpriteList')
  for frame = 1, 8 do ItemCommand(ids.busy, 'AddSprite', frame, 'GUI\\busy_' .. frame .. '.png') end
  SetItemPosition(ids.busy, 376, 282, 48, 48)
  Menu.LabelledButton(ids.cancel, 'small', 320, 340, 'icon_back.png', 'Cancel')
  StartTimer(tick)
end

local function Note(text) ItemCommand(ids.note, 'SetString', text) end

local function Refresh()
  CloseDialog()
  local name = GetPlayerName()
  ItemCommand(ids.name + 1, 'SetString', name)
  Setup.ShowAvatar(ids.avatar, name ~= '' and GetPlayerAvatar() or 1)
  Setup.Focus(ids.name, false)
  -- The stored default is a placeholder, not an address: the field starts empty then.
  local address = GetIPAddr()
  ItemCommand(ids.address + 1, 'SetString', address:find('%d') and address or '')
  Setup.Focus(ids.address, false)
  -- A new box starts checked: the side chosen last stays, else the first.
  local second = ItemCommand(ids.second, 'Get') ~= 0 and ItemCommand(ids.first, 'Get') == 0
  Menu.CheckOne({ids.first, ids.second}, {false, true}, second)
  ItemCommand(ids.captures, 'Set', GetJumpRequiredWhenPossible())
  Note('')
end

local function ConfirmName()
  return Setup.ConfirmName(ids.name, ids.avatar, GetPlayerName, SetPlayerName, GetPlayerAvatar)
end

-- Both ways need the player's name first; the avatar goes to the other player with it.
local function Ready()
  if not ConfirmName() then
    Note('Type your name first.')
    Setup.Focus(ids.name, true)
    return false
  end
  SetPlayerAvatar(Setup.Avatar(ids.avatar))
  return true
end

local function Host()
  if not Ready() then return end
  SetJumpRequiredWhenPossible(ItemCommand(ids.captures, 'Get'))
  local first = ItemCommand(ids.first, 'Get') ~= 0
  HostMPGame(first and 1 or 0)  -- 1: the peer plays the second side
  StartGame()
  Note('')
  OpenDialog('hosting', first and 'You play first: waiting for a player.' or 'You play second: waiting for a player.')
end

local function Join()
  if not Ready() then return end
  local address = Setup.Name(ids.address)
  if address == '' then
    Note('Type the address of the host first.')
    Setup.Focus(ids.address, true)
    return
  end
  SetIPAddr(address)
  Note('')
  OpenDialog('connecting', 'Connecting to ' .. address .. '...')
end

-- JoinMPGame waits until the host answers or gives up, up to ten seconds.
local function Connect()
  local address = GetIPAddr()
  if JoinMPGame(address) == 1 then
    StartGame()
    OpenDialog('joined', 'Connected: the host begins the game.')
  else
    CloseDialog()
    Note('Nobody answered at ' .. address .. '.')
  end
end

-- Cancel: the game waiting for its peer ends, unplayed and unrecorded, and with it the hosting or
-- joining.
local function Cancel()
  local waiting = Network.waiting
  CloseDialog()
  if waiting ~= 'connecting' then EndGame(0) end
end

local function Clicked(id)
  if Network.waiting then
    if id == ids.cancel then Cancel() end
    return
  end
  if Setup.TurnRing(ids.avatar, id) then return end
  if id == ids.host then
    Host()
  elseif id == ids.join then
    Join()
  elseif id == ids.back then
    RunGUI('StartGUI.lua')
  end
end

function Network.OnEvent(id, event, a, b, c, d)
  if event == 7 or event == 5 then
    Refresh()
    Menu.Music()
  elseif event == 6 then
    if Network.waiting == 'connecting' then
      Connect()
    elseif Network.waiting then
      ItemCommand(ids.busy, 'SetSpriteID', ItemCommand(ids.busy, 'GetSpriteID') % 8 + 1)
      StartTimer(tick)
    end
  elseif event == 108 then
    CloseDialog()
    RunGUI('Game.lua')
  elseif event == 117 then
    local hosting = Network.waiting == 'hosting'
    CloseDialog()
    Note(hosting and 'Could not host a game: is another program using the port?' or
         'The host ended the connection.')
  elseif event == 10 then
    Menu.Hover()
  elseif event == 3 and id == ids.name + 1 and not Network.waiting then
    Setup.Focus(ids.address, false)
    Setup.Focus(ids.name, true)
  elseif event == 3 and id == ids.address + 1 and not Network.waiting then
    ConfirmName()
    Setup.Focus(ids.address, true)
  elseif event == 4 and a == ids.name + 1 then
    Setup.Typed(ids.name)
  elseif event == 9 and id == ids.name + 1 then
    ConfirmName()
  elseif event == 9 and id == ids.address + 1 then
    Join()
  elseif event == 4 and id == 27 then  -- Escape: cancels the wait, or goes back
    Clicked(Network.waiting and ids.cancel or ids.back)
  elseif event == 0 then
    Menu.Click()
    Clicked(id)
  end
end

-- The game screen: a strip across the top with both players (avatar, name, whose move it is, the
-- computer's thinking), the Menu (resume, resign, back to the main menu) and Offer Draw; sounds and
-- console lines on the game's events; at the end of the game the result is recorded and Game
-- over follows. In a network game a chat field lies below the board, the console shows the chat,
-- and draw offers go to the other player and come from it. Everything else of the screen is the
-- board: no item lies over it but the menus.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
RunScript('Setup.lua')
SetEventHandler('Game.OnEvent')

Game = {}
Game.ids = {
  bar = 1,
  avatars = {2, 3}, names = {4, 5}, states = {6, 7},
  busy = 8,
  menu = 10, draw = 13,  -- their icons and labels take the two ids after each
  dialog = 20, heading = 21, text = 22,  -- the pause menu and the other dialogs; 23 the text's second line
  resume = 30, resign = 33, leave = 36, accept = 39, decline = 42,
  chatIcon = 50, chat = 51,  -- the chat field's well; the field is 52
}
local ids = Game.ids
local person, computer, network = 1, 2, 3
local chatColour = {242, 195, 90}
local chatSeconds = 12
local chatLength = 48  -- what the field shows whole
local tick = 0.1
local endingTicks = 25  -- the last move's animations play out before Game over comes

Menu.Image(ids.bar, 'panel_bar.png', 0, 0, 800, 80)
for seat = 1, 2 do
  local left = seat == 1
  Menu.Image(ids.avatars[seat], 'avatar_1.png', left and 12 or 732, 8, 56, 56)
  Menu.Text(ids.names[seat], '', left and 76 or 606, 12, 122, 20)
  Menu.Text(ids.states[seat], '', left and 78 or 608, 38, 120, 18, Menu.gold)
end
CreateItem(ids.busy, 'SpriteList')
for frame = 1, 8 do ItemCommand(ids.busy, 'AddSprite', frame, 'GUI\\busy_' .. frame .. '.png') end
SetItemPosition(ids.busy, 556, 14, 44, 44)
Menu.LabelledButton(ids.menu, 'small', 204, 16, 'icon_menu.png', 'Menu')
Menu.LabelledButton(ids.draw, 'small', 376, 16, 'icon_draw.png', 'Offer Draw')
Menu.Cursor()

-- The seats (1 the first side's player, 2 the second's) and their types.
local function Type(seat) return GetPlayerType(seat - 1) end
local function Against() return Type(1) == computer or Type(2) == computer end
local function Networked() return Type(1) == network or Type(2) == network end

local function NameOf(seat)
  if Type(seat) == computer then return 'Computer' end
  if Type(seat) == person and seat == 2 and Type(1) == person then return GetHotseatName() end
  if Type(seat) == person then return GetPlayerName() end
  return 'Opponent'
end

-- The seat to move: GetCurrentPlayer is 0 for the first side.
local function ToMove() return GetCurrentPlayer() + 1 end

local function ShowTurn()
  local moving = ToMove()
  for seat = 1, 2 do
    local text = ''
    if Game.over then
      text = ''
    elseif seat == moving and Type(seat) == computer then
      text = 'Thinking...'
    elseif seat == moving and Type(seat) == network then
      text = 'Their move'
    elseif seat == moving then
      text = (Against() or Networked()) and 'Your move' or 'To move'
    end
    ItemCommand(ids.states[seat], 'SetString', text)
  end
  local thinking = not Game.over and Type(moving) == computer
  EnableObject(ids.busy, thinking and 1 or 0)
end

-- The dialog over the board and what it holds; nil closes it.
local function CloseDialog()
  for _, id in ipairs({ids.dialog, ids.heading, ids.text, ids.text + 1}) do DeleteItem(id) end
  for _, id in ipairs({ids.resume, ids.resign, ids.leave, ids.accept, ids.decline}) do
    for part = 0, 2 do DeleteItem(id + part) end
  end
  Game.dialog = nil
end

-- Under the heading up to two lines of text.
local function OpenDialog(kind, heading, ...)
  CloseDialog()
  Game.dialog = kind
  Menu.Dialog(ids.dialog, ids.heading, heading)
  for i, line in ipairs({...}) do Menu.Text(ids.text + i - 1, line, 232, 226 + i * 26, 340, 20) end
end

local function OpenPause()
  OpenDialog('pause', 'Paused')
  Menu.LabelledButton(ids.resume, 'small', 320, 248, 'icon_next.png', 'Resume')
  Menu.LabelledButton(ids.resign, 'small', 320, 294, 'icon_resign.png', 'Resign')
  Menu.LabelledButton(ids.leave, 'small', 320, 340, 'icon_back.png', 'Main Menu')
  if Game.over then
    EnableObject(ids.resign, 0, 1)
    ItemCommand(ids.resign, 'Disable')
  end
end

-- The chat field below the board, in a network game only.
local function ShowChat(on)
  for _, id in ipairs({ids.chatIcon, ids.chat, ids.chat + 1}) do DeleteItem(id) end
  if not on then return end
  Menu.Image(ids.chatIcon, 'icon_chat.png', 14, 558, 32, 32)
  Setup.NameField(ids.chat, 52, 556, 560)
end

local function SendChat()
  local text = Setup.Name(ids.chat)
  ItemCommand(ids.chat + 1, 'SetString', '')
  Setup.Focus(ids.chat, false)
  if text == '' then return end
  AddChatMessage(GetPlayerName() .. ': ' .. text, chatSeconds, chatColour[1], chatColour[2], chatColour[3])
end

local function Refresh()
  Game.over = false
  Game.endingTicks = nil
  CloseDialog()
  for seat = 1, 2 do
    ItemCommand(ids.names[seat], 'SetString', NameOf(seat))
    local avatar = GetAvatarForPlayer(seat - 1)
    if Type(seat) == computer then
      SetTexture(ids.avatars[seat], 'GUI\\level_' .. math.max(1, math.min(10, avatar)) .. '.png')
    else
      SetTexture(ids.avatars[seat], 'GUI\\avatar_' .. ((avatar >= 1 and avatar <= 10) and avatar or 1) .. '.png')
    end
  end
  LastGame = {types = {Type(1), Type(2)}, level = GetDifficultyLevel(1), names = {NameOf(1), NameOf(2)}}
  PlaceConsole(0.01, 0.14, 0.6, 0.2)
  ClearConsole()
  Game.offered = false
  ShowChat(Networked())
  ShowTurn()
  StartTimer(tick)
end

-- The game has ended with result (> 0 the first side won, < 0 the second, 0 drawn): it is
-- recorded, and Game over comes once the last move has been played out.
local function Finish(result)
  if Game.over then return end
  Game.over = true
  EndGame(result)
  LastGame.result = result
  local personWon = (result > 0 and Type(1) == person) or (result < 0 and Type(2) == person)
  if result == 0 then
    PlaySound('draw.wav')
  elseif not Against() or personWon then
    PlaySound('win.wav')
  else
    PlaySound('lose.wav')
  end
  CloseDialog()
  ShowTurn()
  Game.endingTicks = endingTicks
end

-- The person who gives up: the one to move, or against the computer the person.
local function Resign()
  local seat = ToMove()
  if Type(seat) ~= person then seat = 3 - seat end
  Finish(seat == 1 and -1 or 1)
end

-- The other player's offer: Accept or Decline.
local function OpenOffer()
  OpenDialog('offer', 'Draw offered', 'Your opponent offers a draw.')
  Menu.LabelledButton(ids.accept, 'small', 226, 340, 'icon_draw.png', 'Accept')
  Menu.LabelledButton(ids.decline, 'small', 414, 340, 'icon_resign.png', 'Decline')
end

local function ProposeDraw()
  if Networked() then
    if Game.offered then return end  -- one offer at a time, until it is answered
    Game.offered = true
    OfferDraw()
    AddTextToConsole('You offer a draw.', 4, 242, 195, 90)
  elseif Against() then
    -- The computer takes a draw only where the position is one.
    if IsDraw() == 1 then
      AddTextToConsole('The computer agrees: a draw.', 4, 242, 195, 90)
      Finish(0)
    else
      AddTextToConsole('The computer plays on: the position is not a draw.', 4, 242, 195, 90)
    end
  else
    OpenDialog('draw', 'Draw offered', NameOf(3 - ToMove()) .. ', ' .. NameOf(ToMove()) .. ' offers a draw.')
    Menu.LabelledButton(ids.accept, 'small', 226, 340, 'icon_draw.png', 'Accept')
    Menu.LabelledButton(ids.decline, 'small', 414, 340, 'icon_resign.png', 'Decline')
  end
end

local function Clicked(id)
  if id == ids.menu then
    if Game.dialog == 'pause' then CloseDialog() else OpenPause() end
  elseif id == ids.draw and not Game.over then
    ProposeDraw()
  elseif id == ids.decline and Game.dialog == 'offer' then
    DeclineDraw()
    CloseDialog()
  elseif id == ids.resume or id == ids.decline then
    CloseDialog()
  elseif id == ids.resign then
    Resign()
  elseif id == ids.accept then
    if Game.dialog == 'offer' then AcceptDraw() end
    Finish(0)
  elseif id == ids.leave then
    if not Game.over then Resign() end
    KillTimer()
    RunGUI('StartGUI.lua')
  end
end

function Game.OnEvent(id, event, a, b, c, d)
  if event == 7 or event == 5 then
    Refresh()
  elseif event == 6 then
    ItemCommand(ids.busy, 'SetSpriteID', ItemCommand(ids.busy, 'GetSpriteID') % 8 + 1)
    ShowTurn()
    if Game.endingTicks then
      Game.endingTicks = Game.endingTicks - 1
      if Game.endingTicks <= 0 then
        Game.endingTicks = nil
        RunGUI('GameOver.lua')
        return
      end
    end
    StartTimer(tick)
  elseif event == 10 then
    Menu.Hover()
  elseif event == 3 and id == ids.chat + 1 then
    Setup.Focus(ids.chat, true)
  elseif event == 9 and id == ids.chat + 1 then
    SendChat()
  elseif event == 4 and id == 27 and a == ids.chat + 1 then  -- Escape leaves the chat field
    Setup.Focus(ids.chat, false)
  elseif event == 4 and a == ids.chat + 1 then
    Setup.Typed(ids.chat, chatLength)
  elseif event == 4 and id == 27 then  -- Escape opens and closes the pause menu
    Clicked(ids.menu)
  elseif event == 0 then
    Menu.Click()
    Clicked(id)
  elseif event == 101 then
    PlaySound('move.wav')
  elseif event == 110 then
    PlaySound('crown.wav')
    AddTextToConsole('Crowned!', 3, 242, 195, 90)
  elseif event == 109 then
    AddTextToConsole('The computer slips: a weak move.', 4, 246, 235, 207)
  elseif event == 113 then
    ShowTurn()
  elseif event == 102 then
    Finish(id == 1 and -1 or 1)  -- id is the side that lost: 1 the first
  elseif event == 103 then
    Finish(0)
  elseif event == 114 and not Game.over then
    OpenOffer()
  elseif event == 115 then
    AddTextToConsole('Your opponent accepts: a draw.', 4, 242, 195, 90)
    Finish(0)
  elseif event == 116 then
    Game.offered = false
    AddTextToConsole('Your opponent declines the draw.', 4, 242, 195, 90)
  elseif event == 117 then
    -- The other player has gone: the game ends here, unrecorded.
    Game.over = true
    Game.endingTicks = nil
    ShowTurn()
    OpenDialog('lost', 'Connection lost', 'The other player has gone.', 'The game is not recorded.')
    Menu.LabelledButton(ids.leave, 'small', 320, 340, 'icon_back.png', 'Main Menu')
  end
end

-- Game over, over the board of the game just ended (the game screen has recorded it): the result
-- in words, against the computer the player's record at that level, the next level unlocked by a
-- win and the arcade score; Play Again (a game at this machine) or Main Menu.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
SetEventHandler('GameOver.OnEvent')

GameOver = {}
GameOver.ids = {panel = 1, heading = 2, lines = {3, 4, 5}, again = 10, menu = 13}
local ids = GameOver.ids
local person, computer, network = 1, 2, 3

Menu.Dialog(ids.panel, ids.heading, '')
for i, id in ipairs(ids.lines) do Menu.Text(id, '', 232, 214 + i * 26, 340, 19) end
Menu.LabelledButton(ids.again, 'small', 226, 340, 'icon_next.png', 'Play Again')
Menu.LabelledButton(ids.menu, 'small', 414, 340, 'icon_back.png', 'Main Menu')
Menu.Cursor()

-- "wins:losses:draws" as the records keep them.
local function Record(name, level)
  local record = GetRecordForName_vsAI(name, level)
  local _, _, won, lost, drawn = string.find(record, '(%d+):(%d+):(%d+)')
  return tonumber(won) or 0, tonumber(lost) or 0, tonumber(drawn) or 0
end

local function Plural(n, one, many) return n .. ' ' .. (n == 1 and one or many) end

local function Refresh()
  local game = LastGame or {types = {person, computer}, names = {'', ''}, level = 1, result = 0}
  local result, types, names = game.result or 0, game.types, game.names
  local lines = {'', '', ''}
  local seatOf = {}  -- the person's seat against the computer
  for seat = 1, 2 do
    if types[seat] == person then seatOf.person = seat end
  end
  local winner = result > 0 and 1 or result < 0 and 2 or nil
  local heading
  if not winner then
    heading = 'Drawn game'
  elseif types[1] == computer or types[2] == computer then
    heading = types[winner] == computer and 'The computer wins' or 'You win!'
  elseif types[1] == network or types[2] == network then
    heading = types[winner] == network and 'Your opponent wins' or 'You win!'
  else
    heading = names[winner] .. ' wins!'
  end
  ItemCommand(ids.heading, 'SetString', heading)

  if (types[1] == computer or types[2] == computer) and seatOf.person then
    local name, level = names[seatOf.person], game.level
    if winner == seatOf.person and level == GetUnlockLevel() and level < 10 then
      SetUnlockLevel(level + 1)
      lines[2] = 'Level ' .. (level + 1) .. ' is unlocked.'
    elseif winner == seatOf.person and level == 10 then
      lines[2] = 'You have beaten the grand master!'
    end
    local won, lost, drawn = Record(name, level)
    lines[1] = 'At level ' .. level .. ': ' .. Plural(won, 'win', 'wins') .. ', ' .. Plural(lost, 'loss', 'losses') ..
               ', ' .. Plural(drawn, 'draw', 'draws') .. '.'
    lines[3] = 'Score ' .. GetArcadeScoreForPlayer(seatOf.person - 1) .. ', best ' .. GetArcadeScoreForName(name) .. '.'
  elseif types[1] == person and types[2] == person then
    lines[1] = 'Scores: ' .. names[1] .. ' ' .. GetArcadeScoreForPlayer(0) .. ', ' .. names[2] .. ' ' ..
               GetArcadeScoreForPlayer(1) .. '.'
  end
  local shown = {}
  for _, line in ipairs(lines) do
    if line ~= '' then shown[#shown + 1] = line end
  end
  for i, id in ipairs(ids.lines) do ItemCommand(id, 'SetString', shown[i] or '') end

  -- Only a game at this machine can be played again from here.
  local local_ = types[1] ~= network and types[2] ~= network
  if local_ then ItemCommand(ids.again, 'Enable') else ItemCommand(ids.again, 'Disable') end
  GameOver.game = game
end

local function PlayAgain()
  local game = GameOver.game
  SetPlayerType(0, game.types[1])
  SetPlayerType(1, game.types[2])
  SetDifficultyLevel(game.level, 1)
  StartGame()
  RunGUI('Game.lua')
end

function GameOver.OnEvent(id, event, a, b, c, d)
  if event == 7 or event == 5 then
    Refresh()
  elseif event == 10 then
    Menu.Hover()
  elseif event == 4 and id == 27 then  -- Escape: the main menu
    GameOver.OnEvent(ids.menu, 0, 0, 0, 0, 0)
  elseif event == 0 then
    Menu.Click()
    if id == ids.again then
      PlayAgain()
    elseif id == ids.menu then
      RunGUI('StartGUI.lua')
    end
  end
end

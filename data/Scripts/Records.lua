-- Records: every player the game knows, and for the one selected the results against the computer
-- as a bar chart by level (wins, losses, draws) and a pie of their totals, and the best arcade
-- score; Remove Player asks first, then removes the player's record and saves the records.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
SetEventHandler('Records.OnEvent')

Records = {}
Records.ids = {
  well = 10, band = 11, list = 12,
  name = 20, score = 21, empty = 22, byLevel = 23, totals = 24,
  legend = 30,  -- wins, losses and draws, 30 to 32, each in its colour
  bars = 40, pie = 41,
  remove = 50, back = 53,  -- their icons and labels take the two ids after each
  dialog = 60, heading = 61, text = 62, yes = 63, no = 66,
}
local ids = Records.ids
local listX, listY, rowHeight = 76, 150, 21
local kinds = {
  {label = 'Wins', colour = {86, 170, 92}},
  {label = 'Losses', colour = {204, 64, 52}},
  {label = 'Draws', colour = {242, 195, 90}},
}

Menu.Backdrop(1)
Menu.Image(2, 'panel_large.png', 40, 40, 720, 520)
Menu.Heading(3, 'Records', 330, 72, 200)
Menu.Text(4, 'Players', listX, listY - 32, 200, 22)
Menu.Image(ids.well, 'list.png', listX, listY, 220, 306)
Menu.Image(ids.band, 'list_select.png', listX + 4, listY + 6, 212, 22)
CreateItem(ids.list, 'List')
SetItemPosition(ids.list, listX + 12, listY + 7, 196, 292)
SetFont(ids.list, 'Arial', 20)
ItemCommand(ids.list, 'SetColor', Menu.ivory[1], Menu.ivory[2], Menu.ivory[3])
ItemCommand(ids.list, 'SetSelectedColor', 255, 244, 192)

Menu.Text(ids.name, '', 320, 112, 400, 26, Menu.gold)
Menu.Text(ids.score, '', 320, 146, 400, 20)
Menu.Text(ids.byLevel, 'Against the computer, level by level', 320, 178, 400, 19)
Menu.Text(ids.empty, '', 320, 262, 400, 20, Menu.dim)
Menu.Text(ids.totals, 'In all', 574, 318, 160, 19)
for i, kind in ipairs(kinds) do Menu.Text(ids.legend + i - 1, kind.label, 320, 376 + (i - 1) * 26, 160, 19, kind.colour) end

-- Three bars for each level, in the colours of the legend, the level's number under its middle
-- bar; the bars scale to the largest count.
CreateItem(ids.bars, 'Chart')
SetItemPosition(ids.bars, 300, 196, 420, 170)
SetFont(ids.bars, 'Arial', 14)
ItemCommand(ids.bars, 'SetType', 'Bar')
ItemCommand(ids.bars, 'SetDivisions', 72)
ItemCommand(ids.bars, 'SetRotation', 0, 0.35, 0)
-- The totals as slices of a pie facing the screen.
CreateItem(ids.pie, 'Chart')
SetItemPosition(ids.pie, 556, 340, 170, 112)  -- its labels clear of the buttons below
SetFont(ids.pie, 'Arial', 14)
ItemCommand(ids.pie, 'SetDivisions', 72)
ItemCommand(ids.pie, 'SetRotation', 0, -1.25, 3.1415927)

Menu.LabelledButton(ids.back, 'small', 232, 476, 'icon_back.png', 'Back')
-- Wide, for its label; its middle level with Back's.
Menu.LabelledButton(ids.remove, '', 408, 472, 'icon_quit.png', 'Remove Player')
Menu.Cursor()

-- "wins:losses:draws" against the computer at that level, as the records keep them.
local function Results(name, level)
  local _, _, won, lost, drawn = string.find(GetRecordForName_vsAI(name, level), '(%d+):(%d+):(%d+)')
  return {tonumber(won) or 0, tonumber(lost) or 0, tonumber(drawn) or 0}
end

local function Selected()
  local row = ItemCommand(ids.list, 'GetSelectedIndex')
  return row, GetPlayerNameNumbered(row)
end

local function ShowBand(row)
  SetItemPosition(ids.band, listX + 4, listY + 6 + row * rowHeight, 212, 22)
end

-- The charts and texts of the selected player; nothing but a note when there is none.
local function ShowPlayer()
  local row, name = Selected()
  ItemCommand(ids.bars, 'ClearData')
  ItemCommand(ids.pie, 'ClearData')
  if not name then
    ItemCommand(ids.name, 'SetString', '')
    ItemCommand(ids.score, 'SetString', '')
    ItemCommand(ids.empty, 'SetString', 'Nobody has played yet.')
    ItemCommand(ids.remove, 'Disable')
    return
  end
  ShowBand(row)
  ItemCommand(ids.remove, 'Enable')
  ItemCommand(ids.name, 'SetString', name)
  ItemCommand(ids.score, 'SetString', 'Best arcade score: ' .. GetArcadeScoreForName(name))
  local totals = {0, 0, 0}
  for level = 1, 10 do
    local results = Results(name, level)
    for k, kind in ipairs(kinds) do
      local entry = (level - 1) * 3 + k
      ItemCommand(ids.bars, 'SetData', entry, results[k])
      ItemCommand(ids.bars, 'SetDataColor', entry, kind.colour[1], kind.colour[2], kind.colour[3])
      ItemCommand(ids.bars, 'SetThickness', entry, 6)
      if k == 2 then
        ItemCommand(ids.bars, 'SetLabel', entry, tostring(level))
        ItemCommand(ids.bars, 'SetLabelColor', entry, Menu.ivory[1], Menu.ivory[2], Menu.ivory[3])
      end
      totals[k] = totals[k] + results[k]
    end
  end
  local played = totals[1] + totals[2] + totals[3]
  ItemCommand(ids.empty, 'SetString', played == 0 and 'No games against the computer yet.' or '')
  -- Only kinds that happened get a slice: an empty one would put its label on its neighbour's.
  for k, kind in ipairs(kinds) do
    if totals[k] > 0 then
      ItemCommand(ids.pie, 'SetData', k, totals[k])
      ItemCommand(ids.pie, 'SetDataColor', k, kind.colour[1], kind.colour[2], kind.colour[3])
      ItemCommand(ids.pie, 'SetThickness', k, 10)
      ItemCommand(ids.pie, 'SetLabel', k, tostring(totals[k]))
      ItemCommand(ids.pie, 'SetLabelColor', k, Menu.ivory[1], Menu.ivory[2], Menu.ivory[3])
    end
  end
end

-- The list of players from the records, keeping the selected row where it can.
local function ShowList(row)
  ItemCommand(ids.list, 'ClearStrings')
  local count = GetNumberOfPlayers()
  for number = 0, count - 1 do ItemCommand(ids.list, 'AddString', GetPlayerNameNumbered(number)) end
  if count > 0 then ItemCommand(ids.list, 'SetSelectedIndex', math.max(0, math.min(row, count - 1))) end
  ShowPlayer()
end

-- The screen's own items, hidden while the question is open.
local covered = {4, ids.well, ids.band, ids.list, ids.name, ids.score, ids.empty, ids.byLevel, ids.totals, ids.bars,
                 ids.pie}
for i = 1, #kinds do covered[#covered + 1] = ids.legend + i - 1 end
for _, id in ipairs({ids.remove, ids.back}) do
  for part = 0, 2 do covered[#covered + 1] = id + part end
end

local function CloseDialog()
  for _, id in ipairs({ids.dialog, ids.heading, ids.text}) do DeleteItem(id) end
  for _, id in ipairs({ids.yes, ids.no}) do
    for part = 0, 2 do DeleteItem(id + part) end
  end
  Records.confirming = nil
  Menu.Show(covered, true)
end

local function AskToRemove()
  local row, name = Selected()
  if not name then return end
  CloseDialog()
  Records.confirming = row
  Menu.Show(covered, false)
  Menu.Dialog(ids.dialog, ids.heading, 'Remove player')
  Menu.Text(ids.text, 'Remove ' .. name .. ' and their records?', 232, 256, 340, 20)
  Menu.LabelledButton(ids.yes, 'small', 226, 340, 'icon_quit.png', 'Remove')
  Menu.LabelledButton(ids.no, 'small', 414, 340, 'icon_back.png', 'Keep')
end

-- The record goes, and the records are saved: removing alone does not save them.
local function Remove()
  local row = Records.confirming
  CloseDialog()
  if RemovePlayerNumbered(row) == 1 then WriteScoreFile() end
  ShowList(row)
end

local function Clicked(id)
  if Records.confirming then
    if id == ids.yes then
      Remove()
    elseif id == ids.no then
      CloseDialog()
    end
    return
  end
  if id == ids.remove then
    AskToRemove()
  elseif id == ids.back then
    RunGUI('StartGUI.lua')
  end
end

function Records.OnEvent(id, event, a, b, c, d)
  if event == 7 or event == 5 then
    CloseDialog()
    ShowList(0)
    Menu.Music()
  elseif event == 2 and id == ids.list and not Records.confirming then
    ShowPlayer()
  elseif event == 10 then
    Menu.Hover()
  elseif event == 4 and id == 27 then  -- Escape closes the question, or goes back
    if Records.confirming then CloseDialog() else Clicked(ids.back) end
  elseif event == 0 then
    Menu.Click()
    Clicked(id)
  end
end

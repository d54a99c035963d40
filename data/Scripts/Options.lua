-- Options: resolution and colour depth, the sound and music volumes, the help while playing and
-- the camera's speed. Every change takes effect at once; all but the camera's speed are stored
-- when the game ends.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
SetEventHandler('Options.OnEvent')

Options = {}
-- Each radio box's label takes the id after it.
Options.ids = {
  resolution = {10, 12, 14, 16},
  depth = {18, 20},
  sound = {22, 24, 26},
  music = {28, 30, 32},
  help = {34, 36, 38, 40},
  slower = 42, speed = 43, faster = 45,
  back = 50,  -- its icon and label take the two ids after it
}
local ids = Options.ids

-- What each box stands for.
local resolutions = {0, 1, 2, 3}  -- GetScreenRes' index
local depths = {16, 32}
local levels = {0, 1, 3}  -- off, low, high
local helpLevels = {0, 1, 2, 3}
-- The camera turns this many radians for a drag across the screen (4 at start), by half steps.
local slowest, fastest, speedStep = 0.5, 8, 0.5

local left, column, spacing, rowHeight, top = 96, 236, 122, 50, 134

Menu.Backdrop(1)
Menu.Image(2, 'panel_large.png', 40, 40, 720, 520)
Menu.Heading(3, 'Options', left, 72, 400)

-- The row's label; returns the top of its controls, `gap` below the row's place.
local function Row(labelId, row, label, gap)
  local y = top + row * rowHeight + (gap or 0)
  Menu.Text(labelId, label, left, y + 5, column - left - 8, 22)
  return y
end

local function Radios(boxes, labels, y)
  for i, id in ipairs(boxes) do Menu.Radio(id, column + (i - 1) * spacing, y, labels[i], spacing - 38) end
  CreateRadioGroup(boxes[1], boxes[2], boxes[3] or -1, boxes[4] or -1, -1)
end

Radios(ids.resolution, {'640x480', '800x600', '1024x768', '1600x1200'}, Row(4, 0, 'Resolution'))
Radios(ids.depth, {'16-bit', '32-bit'}, Row(5, 1, 'Colours'))
Radios(ids.sound, {'Off', 'Low', 'High'}, Row(6, 2, 'Sound'))
Radios(ids.music, {'Off', 'Low', 'High'}, Row(7, 3, 'Music'))
Radios(ids.help, {'None', 'Moves', 'Hints', 'Tutorial'}, Row(8, 4, 'Help in games'))
Menu.Text(47, 'Moves shows the legal moves; each level adds to the one before it.', column, top + 4 * rowHeight + 36, 480, 16,
          Menu.dim)

local y = Row(9, 5, 'Camera speed', 22)
Menu.Button(ids.slower, 'minus', column, y - 4)
CreateItem(ids.speed, 'Progress', 'GUI\\progress_frame.png')
SetItemPosition(ids.speed, column + 52, y + 4, 240, 24)
ItemCommand(ids.speed, 'SetOffset', 5, 5)
ItemCommand(ids.speed, 'SetColor', 232, 168, 68)
Menu.Image(ids.speed + 1, 'progress_glass.png', column + 52, y + 4, 240, 24)
Menu.Button(ids.faster, 'plus', column + 304, y - 4)

Menu.LabelledButton(ids.back, 'small', 560, 476, 'icon_back.png', 'Back')
Menu.Cursor()

-- Shows the game's values: a stored level without a box of its own (sound level 2, a depth of
-- 24 bits) leaves its row unchecked.
local function Refresh()
  local resolution, depth = GetScreenRes()
  Menu.CheckOne(ids.resolution, resolutions, resolution)
  Menu.CheckOne(ids.depth, depths, depth)
  Menu.CheckOne(ids.sound, levels, GetSoundVolume())
  Menu.CheckOne(ids.music, levels, GetMusicVolume())
  Menu.CheckOne(ids.help, helpLevels, GetTutorialLevel())
  ItemCommand(ids.speed, 'SetValue', math.floor(GetCameraSpeed() / fastest * 100 + 0.5))
end

-- The box of the list that was clicked: its place in the list, or nil.
local function Which(boxes, id)
  for i, box in ipairs(boxes) do
    if box == id then return i end
  end
end

local function Clicked(id)
  local resolution, depth = GetScreenRes()
  local i
  i = Which(ids.resolution, id)
  if i then SetScreenRes(resolutions[i], depth) end
  i = Which(ids.depth, id)
  if i then SetScreenRes(resolution, depths[i]) end
  i = Which(ids.sound, id)
  if i then SetSoundVolume(levels[i]) end
  i = Which(ids.music, id)
  if i then
    SetMusicVolume(levels[i])
    Menu.Music()
  end
  i = Which(ids.help, id)
  if i then SetTutorialLevel(helpLevels[i]) end
  if id == ids.slower then SetCameraSpeed(math.max(slowest, GetCameraSpeed() - speedStep)) end
  if id == ids.faster then SetCameraSpeed(math.min(fastest, GetCameraSpeed() + speedStep)) end
  if id == ids.back then
    RunGUI('StartGUI.lua')
  else
    Refresh()
  end
end

function Options.OnEvent(id, event, a, b, c, d)
  if event == 7 or event == 5 then
    Refresh()
    Menu.Music()
  elseif event == 10 then
    Menu.Hover()
  elseif event == 4 and id == 27 then  -- Escape goes back
    Options.OnEvent(ids.back, 0, 0, 0, 0, 0)
  elseif event == 0 then
    Menu.Click()
    Clicked(id)
  end
end

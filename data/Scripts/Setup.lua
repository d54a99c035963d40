-- What the two set-up screens of a game share: a name field, a ring of avatars, the captures
-- rule, the list of installed scenes and their Back and Start buttons. A screen runs it after
-- Menus.lua, with RunScript('Setup.lua').
Setup = Setup or {}

-- The installed scenes: each scene script "<name>.LUA" comes with its pieces, "<name>Pieces.LUA".
-- Shown under a name of their own where they have one.
Setup.sceneNames = {Standard = 'Garden', Room = 'Library'}

function Setup.Scenes()
  local scenes = {}
  local file = GetFirstFile('Scripts\\*Pieces.LUA')
  while file ~= '' do
    local name = string.gsub(file, '[Pp][Ii][Ee][Cc][Ee][Ss]%.[Ll][Uu][Aa]$', '')
    if name ~= '' and name ~= file then scenes[#scenes + 1] = name end
    file = GetNextFile()
  end
  return scenes
end

-- A text field for a name over its well (280 wide unless given): the well takes the id, the field
-- the id after it.
function Setup.NameField(id, x, y, width)
  width = width or 280
  Menu.Image(id, 'field.png', x, y, width, 36)
  CreateItem(id + 1, 'TextField')
  SetItemPosition(id + 1, x + 12, y + 5, width - 24, 28)
  SetFont(id + 1, 'Arial', 22)
  ItemCommand(id + 1, 'SetColor', Menu.ivory[1], Menu.ivory[2], Menu.ivory[3])
end

-- The field takes keys from a click on it until Enter or a click elsewhere.
function Setup.Focus(id, on)
  ItemCommand(id + 1, 'SetEditability', on and 1 or 0)
  ItemCommand(id + 1, 'Focus', on and 1 or 0)
  SetTexture(id, on and 'GUI\\field_focus.png' or 'GUI\\field.png')
end

-- Names are kept short enough for the game screen's strip.
Setup.nameLength = 12

-- A key typed into a field: its text stops at that length (a name's unless given), as a field shows
-- only what fits.
function Setup.Typed(id, length)
  length = length or Setup.nameLength
  local text = ItemCommand(id + 1, 'GetString') or ''
  if string.len(text) > length then ItemCommand(id + 1, 'SetString', string.sub(text, 1, length)) end
end

-- The typed name without blanks around it.
function Setup.Name(id)
  local text = ItemCommand(id + 1, 'GetString') or ''
  return (string.gsub(string.gsub(text, '^%s+', ''), '%s+$', ''))
end

-- Avatars 1 to 10 in a ring of three with the chosen one in the middle: the left button takes the
-- id, the ring the next one and the right button the one after.
function Setup.AvatarRing(id, x, y)
  Menu.Button(id, 'left', x, y + 12)
  CreateItem(id + 1, 'SpriteRing')
  SetItemPosition(id + 1, x + 48, y, 198, 64)
  for avatar = 1, 10 do ItemCommand(id + 1, 'AddSprite', avatar, 'GUI\\avatar_' .. avatar .. '.png') end
  ItemCommand(id + 1, 'SetVisible', 3)
  Menu.Button(id + 2, 'right', x + 254, y + 12)
end

-- A new player's record has avatar 0: shown as the first.
function Setup.ShowAvatar(id, avatar)
  if avatar < 1 or avatar > 10 then avatar = 1 end
  ItemCommand(id + 1, 'SetSpriteID', avatar)
end

function Setup.Avatar(id) return ItemCommand(id + 1, 'GetSpriteID') end

-- A press on the ring's buttons turns it; true when the id was one of them.
function Setup.TurnRing(id, pressed)
  if pressed == id then
    ItemCommand(id + 1, 'ShiftLeft')
  elseif pressed == id + 2 then
    ItemCommand(id + 1, 'ShiftRight')
  else
    return false
  end
  return true
end

-- The compulsory-captures box with its label after it.
function Setup.Captures(id, x, y)
  CreateItem(id, 'CheckBox', 'GUI\\check_on_normal.png', 'GUI\\check_off_normal.png', 'GUI\\check_on_hover.png',
             'GUI\\check_off_hover.png', 'GUI\\check_on_pressed.png', 'GUI\\check_off_pressed.png',
             'GUI\\check_on_disabled.png', 'GUI\\check_off_disabled.png')
  SetItemPosition(id, x, y, 32, 32)
  Menu.Text(id + 1, 'Captures are compulsory', x + 40, y + 5, 260, 22)
end

-- The scene list: its heading, its well, the band behind the selected row and the rows, from id on.
function Setup.SceneList(id, x, y)
  Setup.sceneX, Setup.sceneY = x, y
  Menu.Text(id, 'Scene', x, y, 200, 22)
  Menu.Image(id + 1, 'list.png', x, y + 30, 200, 80)
  Menu.Image(id + 2, 'list_select.png', x + 4, y + 36, 192, 22)
  CreateItem(id + 3, 'List')
  SetItemPosition(id + 3, x + 12, y + 37, 176, 66)
  SetFont(id + 3, 'Arial', 20)
  ItemCommand(id + 3, 'SetColor', Menu.ivory[1], Menu.ivory[2], Menu.ivory[3])
  ItemCommand(id + 3, 'SetSelectedColor', 255, 244, 192)
  Setup.scenes = Setup.Scenes()
  for _, scene in ipairs(Setup.scenes) do ItemCommand(id + 3, 'AddString', Setup.sceneNames[scene] or scene) end
end

-- The row of the scene the settings name (the first when none), and its band.
function Setup.ShowScene(id)
  local current = string.gsub(GetEnvScript(), '%.[Ll][Uu][Aa]$', '')
  local row = 0
  for i, scene in ipairs(Setup.scenes) do
    if string.lower(scene) == string.lower(current) then row = i - 1 end
  end
  ItemCommand(id + 3, 'SetSelectedIndex', row)
  Setup.ShowSelectedScene(id)
end

-- The band follows the selected row.
function Setup.ShowSelectedScene(id)
  local row = ItemCommand(id + 3, 'GetSelectedIndex')
  SetItemPosition(id + 2, Setup.sceneX + 4, Setup.sceneY + 36 + row * 21, 192, 22)
end

-- The settings name the scene of the selected row and its pieces.
function Setup.ChooseScene(id)
  Setup.ShowSelectedScene(id)
  local row = ItemCommand(id + 3, 'GetSelectedIndex')
  local scene = Setup.scenes[row + 1]
  if not scene then return end
  SetEnvScript(scene .. '.LUA')
  SetPieceScript(scene .. 'Pieces.LUA')
end

-- The name typed into the field becomes the seat's (set), and the ring shows that name's avatar;
-- false for an empty name.
function Setup.ConfirmName(field, ring, get, set, getAvatar)
  Setup.Focus(field, false)
  local name = Setup.Name(field)
  if name == '' then return false end
  if name ~= get() then
    set(name)
    Setup.ShowAvatar(ring, getAvatar())
  end
  return true
end

-- The game set up on the screen begins: the captures rule and the scene of their items, the two
-- seats' types and the computer's level.
function Setup.StartGame(captures, scenes, first, second, level)
  SetJumpRequiredWhenPossible(ItemCommand(captures, 'Get'))
  Setup.ChooseScene(scenes)
  SetPlayerType(0, first)
  SetPlayerType(1, second)
  SetDifficultyLevel(level, 1)
  StartGame()
  RunGUI('Game.lua')
end

-- Back and Start at the foot of the panel: Back takes the id, Start the id after its icon and label.
function Setup.Buttons(id)
  Menu.LabelledButton(id, 'small', 232, 476, 'icon_back.png', 'Back')
  Menu.LabelledButton(id + 3, 'small', 408, 476, 'icon_next.png', 'Start')
end

-- The events both set-up screens answer alike: shown, hover, Escape, keys typed into a name field
-- (a the field), the scene list, and clicks on the rings, the captures box, Back and Start.
-- `screen` gives its ids (captures, scenes, back, start), its rings and its Refresh and Begin.
-- False for any other event.
function Setup.OnEvent(screen, id, event, a)
  local ids = screen.ids
  if event == 7 or event == 5 then
    screen.Refresh()
    Menu.Music()
  elseif event == 10 then
    Menu.Hover()
  elseif event == 4 and id == 27 then  -- Escape goes back
    Setup.OnEvent(screen, ids.back, 0)
  elseif event == 4 and a ~= 0 then
    Setup.Typed(a - 1)
  elseif event == 2 and id == ids.scenes + 3 then
    Setup.ChooseScene(ids.scenes)
  elseif event == 0 then
    Menu.Click()
    for _, ring in ipairs(screen.rings) do
      if Setup.TurnRing(ring, id) then return true end
    end
    if id == ids.captures then
      SetJumpRequiredWhenPossible(ItemCommand(ids.captures, 'Get'))
    elseif id == ids.back then
      RunGUI('StartGUI.lua')
    elseif id == ids.start then
      screen.Begin()
    end
  else
    return false
  end
  return true
end

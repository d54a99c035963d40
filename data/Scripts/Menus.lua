-- What every menu screen shares: the generated look (images in Textures\GUI, "Arial" text in
-- ivory, headings in the display face in gold), the game's own cursor, the click and hover
-- sounds and the title music. A screen runs it first, with RunScript('Menus.lua').
Menu = Menu or {}

Menu.ivory = {246, 235, 207}
Menu.gold = {242, 195, 90}
Menu.dim = {150, 140, 122}

function Menu.Image(id, image, x, y, w, h)
  CreateItem(id, 'Sprite', 'GUI\\' .. image)
  SetItemPosition(id, x, y, w, h)
end

function Menu.Backdrop(id)
  Menu.Image(id, 'backdrop.png', 0, 0, 800, 600)
end

-- One line of text. It has no image and takes no clicks, so it may lie over a button.
function Menu.Text(id, text, x, y, w, size, colour, face)
  local c = colour or Menu.ivory
  CreateItem(id, 'TextField')
  SetItemPosition(id, x, y, w, size + 6)
  SetFont(id, face or 'Arial', size)
  ItemCommand(id, 'SetColor', c[1], c[2], c[3])
  ItemCommand(id, 'SetString', text)
end

function Menu.Heading(id, text, x, y, w)
  Menu.Text(id, text, x, y, w, 40, Menu.gold, 'Title')
end

-- A dialog's panel in the middle of the screen and its heading, centred over the panel's field
-- whatever its text and the screen's size.
function Menu.Dialog(id, headingId, heading)
  Menu.Image(id, 'panel_dialog.png', 190, 170, 420, 240)
  Menu.Heading(headingId, heading, 218, 196, 364)
  ItemCommand(headingId, 'SetCentered', 1)
end

-- A button of one of the generated kinds: '' (240 x 48), 'small' (160 x 40), or a square one
-- ('minus', 'plus', 'left', 'right', 'square': 40 x 40).
local sizes = {[''] = {240, 48}, small = {160, 40}}
function Menu.Button(id, kind, x, y)
  local base = 'GUI\\button' .. (kind == '' and '' or '_' .. kind)
  CreateItem(id, 'Button', base .. '_normal.png', base .. '_hover.png', base .. '_pressed.png',
             base .. '_disabled.png')
  local size = sizes[kind] or {40, 40}
  SetItemPosition(id, x, y, size[1], size[2])
end

-- A wide or small button with an icon and a label on it: the icon and the label take the ids
-- after the button's, so they are drawn over it. The label's field ends 6 units inside the
-- button's body, whose brass rim takes 2.5, so that the longest label stands clear of the rim.
function Menu.LabelledButton(id, kind, x, y, icon, label)
  Menu.Button(id, kind, x, y)
  local middle = kind == '' and 22.5 or 18.5
  Menu.Image(id + 1, icon, x + 12, y + middle - 16, 32, 32)
  Menu.Text(id + 2, label, x + 52, y + middle - 12, sizes[kind][1] - 62, 22)
end

-- The items listed shown again, or hidden (and not to be pressed) while a dialog covers them:
-- texts, lists and charts are drawn over every image, so a dialog's panel does not hide them.
function Menu.Show(items, on)
  for _, id in ipairs(items) do EnableObject(id, on and 1 or 0) end
end

-- Shown, greyed, and not to be pressed.
function Menu.Disable(id)
  EnableObject(id, 0, 1)
  ItemCommand(id, 'Disable')
  EnableObject(id + 1, 0, 1)
  ItemCommand(id + 2, 'SetColor', Menu.dim[1], Menu.dim[2], Menu.dim[3])
end

local radioLooks = {}
for _, state in ipairs({'normal', 'hover', 'pressed', 'disabled'}) do
  radioLooks[#radioLooks + 1] = 'GUI\\radio_on_' .. state .. '.png'
  radioLooks[#radioLooks + 1] = 'GUI\\radio_off_' .. state .. '.png'
end

-- A radio box with its label after it (the label takes the id after the box's).
function Menu.Radio(id, x, y, label, labelWidth)
  CreateItem(id, 'CheckBox', radioLooks[1], radioLooks[2], radioLooks[3], radioLooks[4], radioLooks[5],
             radioLooks[6], radioLooks[7], radioLooks[8])
  SetItemPosition(id, x, y, 32, 32)
  Menu.Text(id + 1, label, x + 36, y + 6, labelWidth or 90, 19)
end

-- Checks the box of the list whose value is the one given, and clears the others (none is
-- checked when no box has that value).
function Menu.CheckOne(ids, values, value)
  for i, id in ipairs(ids) do ItemCommand(id, 'Set', values[i] == value and 1 or 0) end
end

function Menu.Cursor()
  SetCursorImage('GUI\\cursor.png', 1600, 1200)
  ShowCursor()
end

function Menu.Click() PlaySound('click.wav') end
function Menu.Hover() PlaySound('hover.wav') end

-- The title music, looping: started once, and started again when the music comes back on after
-- it had been off (a track cannot be made while the music is off).
function Menu.Music()
  if GetMusicVolume() == 0 then
    Menu.musicStarted = false
  elseif not Menu.musicStarted then
    PlayMusic('theme1.ogg')
    Menu.musicStarted = true
  end
end

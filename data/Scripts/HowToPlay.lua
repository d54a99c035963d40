-- How to Play: the rules a page at a time, each with its diagram beside it (moving, capturing,
-- compulsory captures, crowning, winning, drawn games). Back and Next turn the pages; Back on the
-- first page, Done on the last and Escape return to the title screen. The page is the screen's
-- own: it opens at the first.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
SetEventHandler('HowToPlay.OnEvent')

HowToPlay = {}
HowToPlay.ids = {
  count = 4,
  diagram = 10,
  title = 11,
  lines = {},  -- 20 to 33
  back = 40, next = 43,  -- their icons and labels take the two ids after each
}
local ids = HowToPlay.ids
local firstLine, lineCount = 20, 14
for i = 1, lineCount do ids.lines[i] = firstLine + i - 1 end

-- Each page: its title, its diagram and its paragraphs. A paragraph may be a function of the
-- game's settings, read each time the page is shown.
local pages = {
  {'Moving', 'rules_moving.png', {
    'Each side has twelve men on the dark squares. The near side, ivory here, moves first; ' ..
      'then the sides take turns.',
    'A man moves one square diagonally forward, onto a free square.',
    'Click a piece, then the square it goes to. Turn the board with the right mouse button; the wheel zooms.',
  }},
  {'Capturing', 'rules_capturing.png', {
    "When an opponent's piece stands diagonally next to yours and the square behind it is free, " ..
      'jump over it onto that square: the piece you jumped is taken.',
    'If the same piece can jump again, it goes on jumping in the same turn. Men capture forward only.',
  }},
  {'Compulsory captures', 'rules_compulsory.png', {
    'With "Captures are compulsory" ticked on the set-up screens, a player who can capture must: ' ..
      'no other move is allowed.',
    'Without it you may move another piece instead, but a piece that can capture may only capture.',
    function()
      if GetJumpRequiredWhenPossible() ~= 0 then return 'In your next game captures are compulsory.' end
      return 'In your next game captures are not compulsory.'
    end,
  }},
  {'Crowning', 'rules_crowning.png', {
    'A man that reaches the far row is crowned king: it stands twice as tall, under a gold crown.',
    'A king moves and captures one square diagonally in every direction, forward and back.',
    'A man crowned by a capture stops there.',
  }},
  {'Winning', 'rules_winning.png', {
    'A side that cannot move has lost: all its pieces are taken, or every one of them is blocked.',
    'Here the last red man can neither step nor jump, so ivory wins.',
    "Resign, in the game's Menu, gives the game up.",
  }},
  {'Drawn games', 'rules_drawn.png', {
    'After 50 moves in a row without a capture or a crowning, the game is drawn if the near side ' ..
      'has fewer than six pieces and both sides have as many.',
    'Against the computer, Offer Draw ends the game drawn once it has a king and you have at least ' ..
      'as many pieces and kings, or one king against its two.',
    'In a network game it asks your opponent.',
  }},
}

-- The body's lines: at a size of 19 about 36 characters fit the text's width.
local textX, textY, textWidth, lineHeight, paragraphGap, size = 412, 172, 300, 23, 9, 19
local lineChars = 36

-- The paragraph broken into lines at the spaces, none longer than the width allows.
local function Wrap(text)
  local lines, line = {}, ''
  for word in string.gmatch(text, '%S+') do
    if line == '' then
      line = word
    elseif string.len(line) + 1 + string.len(word) <= lineChars then
      line = line .. ' ' .. word
    else
      lines[#lines + 1] = line
      line = word
    end
  end
  if line ~= '' then lines[#lines + 1] = line end
  return lines
end

Menu.Backdrop(1)
Menu.Image(2, 'panel_large.png', 40, 40, 720, 520)
Menu.Heading(3, 'How to Play', 96, 66, 400)
Menu.Text(ids.count, '', 620, 82, 90, 19, Menu.dim)
CreateItem(ids.diagram, 'SpriteList')
for page, entry in ipairs(pages) do ItemCommand(ids.diagram, 'AddSprite', page, 'GUI\\' .. entry[2]) end
SetItemPosition(ids.diagram, 88, 128, 300, 300)
Menu.Text(ids.title, '', textX, 126, textWidth, 30, Menu.gold, 'Title')
for i = 1, lineCount do Menu.Text(ids.lines[i], '', textX, textY, textWidth, size) end
Menu.LabelledButton(ids.back, 'small', 232, 476, 'icon_back.png', 'Back')
Menu.LabelledButton(ids.next, 'small', 408, 476, 'icon_next.png', 'Next')
Menu.Cursor()

local page = 1

local function Show()
  local entry = pages[page]
  ItemCommand(ids.diagram, 'SetSpriteID', page)
  ItemCommand(ids.title, 'SetString', entry[1])
  ItemCommand(ids.count, 'SetString', page .. ' of ' .. #pages)
  ItemCommand(ids.next + 2, 'SetString', page == #pages and 'Done' or 'Next')
  local n, y = 0, textY
  for p, paragraph in ipairs(entry[3]) do
    if type(paragraph) == 'function' then paragraph = paragraph() end
    if p > 1 then y = y + paragraphGap end
    for _, line in ipairs(Wrap(paragraph)) do
      n = n + 1
      SetItemPosition(ids.lines[n], textX, y, textWidth, size + 6)
      ItemCommand(ids.lines[n], 'SetString', line)
      y = y + lineHeight
    end
  end
  for i = n + 1, lineCount do ItemCommand(ids.lines[i], 'SetString', '') end
end

local function Turn(to)
  if to < 1 or to > #pages then
    RunGUI('StartGUI.lua')
  else
    page = to
    Show()
  end
end

function HowToPlay.OnEvent(id, event, a, b, c, d)
  if event == 7 or event == 5 then
    page = 1
    Show()
    Menu.Music()
  elseif event == 10 then
    Menu.Hover()
  elseif event == 4 and id == 27 then  -- Escape goes back
    RunGUI('StartGUI.lua')
  elseif event == 0 then
    Menu.Click()
    if id == ids.back then
      Turn(page - 1)
    elseif id == ids.next then
      Turn(page + 1)
    end
  end
end

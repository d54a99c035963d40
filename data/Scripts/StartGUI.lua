-- The title screen and main menu.
SetCoordTrans(800, 600)
RunScript('Menus.lua')
SetProfiler(0)
SetEventHandler('Title.OnEvent')

Title = {}
-- Each button's icon and label take the two ids after it.
Title.ids = {computer = 10, players = 13, network = 16, records = 19, options = 22, help = 25, quit = 28}
local ids = Title.ids

local menu = {
  {ids.computer, 'icon_computer.png', 'Play the Computer'},
  {ids.players, 'icon_players.png', 'Two Players'},
  {ids.network, 'icon_network.png', 'Network Game'},
  {ids.records, 'icon_records.png', 'Records'},
  {ids.options, 'icon_options.png', 'Options'},
  {ids.help, 'icon_help.png', 'How to Play'},
  {ids.quit, 'icon_quit.png', 'Quit'},
}

Menu.Backdrop(1)
Menu.Image(2, 'panel_menu.png', 240, 142, 320, 450)
Menu.Image(3, 'title.png', 120, 6, 560, 160)
for i, entry in ipairs(menu) do
  Menu.LabelledButton(entry[1], '', 280, 172 + (i - 1) * 54, entry[2], entry[3])
end
Menu.Cursor()

-- Keys: O opens the options, Q quits.
local keys = {[string.byte('o')] = ids.options, [string.byte('O')] = ids.options,
              [string.byte('q')] = ids.quit, [string.byte('Q')] = ids.quit}

function Title.OnEvent(id, event, a, b, c, d)
  if event == 7 or event == 5 then
    Menu.Music()
  elseif event == 10 then
    Menu.Hover()
  elseif event == 4 and keys[id] then
    Title.OnEvent(keys[id], 0, 0, 0, 0, 0)
  elseif event == 0 then
    Menu.Click()
    if id == ids.computer then
      RunGUI('PlayComputer.lua')
    elseif id == ids.players then
      RunGUI('TwoPlayers.lua')
    elseif id == ids.network then
      RunGUI('Network.lua')
    elseif id == ids.records then
      RunGUI('Records.lua')
    elseif id == ids.options then
      RunGUI('Options.lua')
    elseif id == ids.help then
      RunGUI('HowToPlay.lua')
    elseif id == ids.quit then
      QuitProgram()
    end
  end
end

-- What every scene shares, run by the scene scripts with dofile('Scripts/Board.lua'): the board on
-- its round table with its 64 squares, the capture spots beside it, the camera and the markers.
-- The first side plays from the near edge; its single corner, a dark square, lies at its left hand.

-- The board model's squares are one unit wide around the origin, on its top face (y = 0); the
-- script's square (row, column) is the model's square (column, row), dark where row + column is
-- even, which is where the rules engine plays.
AddEnvironmentObject("table.x3d", 0, 0, 0, 0, 0, 0)
AddEnvironmentObject("board.b3d", 0, 0, 0, 0, 0, 0)
for row = 0, 7 do
  for column = 0, 7 do
    DefineSquare(row, column, column - 3.5, 0, row - 3.5, 0.5)
  end
end

-- Captured men stand on the table in two columns of six beside the board, toward its far half
-- where the view is wider: the second side's men at the first side's right hand, the first side's
-- at its left. The table's top lies at -0.5.
local tableTop = -0.5
for index = 0, 11 do
  local column = math.floor(index / 6)
  local z = (index % 6) * 0.85 - 0.2
  DefineCaptureSpot(2, index, 5.45 + column * 0.84, tableTop, z)
  DefineCaptureSpot(0, index, -5.45 - column * 0.84, tableTop, z)
end

-- Behind the first side, 47 degrees down, 11 away; never flatter than 15 degrees, nearer than 6
-- or farther than 18, so the eye stays above the table and outside the board.
StartCamera(90, 47, 11, 15, 6, 18)

SetSelectionOK("marker_ok.x3d")
SetSelectionBAD("marker_bad.x3d")
SetSelectionLEGAL1("marker_legal1.x3d")
SetSelectionLEGAL2("marker_legal2.x3d")
SetSelectionSELECTED("marker_selected.x3d")
SetShadow("shadow.x3d")

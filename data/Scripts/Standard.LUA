-- The standard scene: the board on a round garden table, on a lawn under the open sky, lit by
-- the sun (a warm key light from behind the first side's left), a cool fill from the other side
-- and a soft ambient. The first side plays from the near edge; its single corner, a dark square,
-- lies at its left hand.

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

-- Captured men stand on the table in two columns of six beside the board: the second side's men
-- at the first side's right hand, the first side's at its left. The table's top lies at -0.5.
local tableTop = -0.5
for index = 0, 11 do
  local column = math.floor(index / 6)
  local z = (index % 6) * 0.95 - 2.375
  DefineCaptureSpot(2, index, 5.7 + column * 0.95, tableTop, z)
  DefineCaptureSpot(0, index, -5.7 - column * 0.95, tableTop, z)
end

-- Behind the first side, 47 degrees down, 11 away; never flatter than 15 degrees, nearer than 6
-- or farther than 18, so the eye stays above the table and outside the board.
StartCamera(90, 47, 11, 15, 6, 18)

AddLight(0, 0.45, -1.0, 0.5, 175, 168, 152)
AddLight(0, -0.7, -0.45, 0.6, 70, 78, 100)
AddLight(3, 58, 58, 64)

SetSelectionOK("marker_ok.x3d")
SetSelectionBAD("marker_bad.x3d")
SetSelectionLEGAL1("marker_legal1.x3d")
SetSelectionLEGAL2("marker_legal2.x3d")
SetSelectionSELECTED("marker_selected.x3d")
SetShadow("shadow.x3d")

-- The lawn reaches the sky's rim at the horizon, the sky bright at its zenith and hazy at the rim.
local ground = -14
SkyDome(0, "Textures\\sky.png", 160, 0, ground, 0, 255, 255, 255, 255, 230, 236, 245, 255, 64)
GroundPlane(0, ground, 0, "Textures\\ground.png", 160, 255, 255, 255)

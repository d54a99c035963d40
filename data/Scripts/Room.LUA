-- The indoor scene: the board on the round table in a panelled room at night, a lamp at the first
-- side's left shoulder pooling warm light on the near half of the board, a dim warm key from above,
-- a cool fill from the windows and a dusky ambient. The first side plays from the near edge; its
-- single corner, a dark square, lies at its left hand.

-- The room's floor lies at -14, where the table's foot stands, and its walls 60 from the centre.
AddEnvironmentObject("room.b3d", 0, 0, 0, 0, 0, 0)
AddEnvironmentObject("table.x3d", 0, 0, 0, 0, 0, 0)
AddEnvironmentObject("board.b3d", 0, 0, 0, 0, 0, 0)

-- The board model's squares are one unit wide around the origin, on its top face (y = 0); the
-- script's square (row, column) is the model's square (column, row), dark where row + column is
-- even, which is where the rules engine plays.
for row = 0, 7 do
  for column = 0, 7 do
    DefineSquare(row, column, column - 3.5, 0, row - 3.5, 0.5)
  end
end

-- Captured men stand on the table in one row along each side of the board: the second side's men
-- at the first side's right hand, the first side's at its left, each row filled from the captor's
-- end. The table's top lies at -0.5.
local tableTop = -0.5
for index = 0, 11 do
  local z = index * 0.86 - 4.73
  DefineCaptureSpot(2, index, 5.65, tableTop, z)
  DefineCaptureSpot(0, index, -5.65, tableTop, -z)
end

-- Behind the first side, 40 degrees down, 13.5 away; never flatter than 20 degrees, nearer than 6
-- or farther than 22, so the eye stays above the table, outside the board and inside the walls.
StartCamera(90, 40, 13.5, 20, 6, 22)

-- A point light falls off with its distance: the lamp stands low beside the board's near edge, so
-- it lights the near half most and the room hardly at all. The lamp and the key light come from
-- the first side's end, so their highlights on the pieces' flat tops go away from the eye.
AddLight(1, -1.5, 3.2, -4.6, 255, 200, 140, 30)
AddLight(0, 0.4, -1.0, 0.5, 110, 92, 72)
AddLight(0, -0.6, -0.5, 0.35, 36, 42, 62)
AddLight(3, 30, 26, 24)

SetSelectionOK("marker_ok.x3d")
SetSelectionBAD("marker_bad.x3d")
SetSelectionLEGAL1("marker_legal1.x3d")
SetSelectionLEGAL2("marker_legal2.x3d")
SetSelectionSELECTED("marker_selected.x3d")
SetShadow("shadow.x3d")

-- The room has windows and no ceiling: the night sky and a moonlit lawn lie outside, the lawn just
-- under the room's floor.
local ground = -14
SkyDome(0, "Textures\\sky_night.png", 160, 0, ground, 0, 255, 255, 255, 255, 200, 205, 230, 255, 64)
GroundPlane(0, ground - 0.05, 0, "Textures\\ground.png", 160, 40, 48, 64)

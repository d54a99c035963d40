-- The library: the board on its table in a panelled room at night, a lamp at the first side's
-- left shoulder pooling warm light on the near half of the board, a dim warm key from above, a
-- cool fill from the windows and a dusky ambient. The room has windows and no ceiling: the night
-- sky and a moonlit lawn lie beyond them.
dofile('Scripts/Board.lua')
AddEnvironmentObject("room.b3d", 0, 0, 0, 0, 0, 0)

-- A point light falls off with its distance: the lamp stands low beside the board's near edge, so
-- it lights the near half most and the room hardly at all. The lamp and the key light come from
-- the first side's end, so their highlights on the pieces' flat tops go away from the eye.
AddLight(1, -1.5, 3.2, -4.6, 255, 200, 140, 30)
AddLight(0, 0.4, -1.0, 0.5, 110, 92, 72)
AddLight(0, -0.6, -0.5, 0.35, 36, 42, 62)
AddLight(3, 30, 26, 24)

-- The room's floor lies at -14, where the table's foot stands; the lawn lies just under it.
local ground = -14
SkyDome(0, "Textures\\sky_night.png", 160, 0, ground, 0, 255, 255, 255, 255, 200, 205, 230, 255, 64)
GroundPlane(0, ground - 0.05, 0, "Textures\\ground.png", 160, 40, 48, 64)

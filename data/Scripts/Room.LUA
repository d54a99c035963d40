-- The library: the board on its table in a tiled room with wide windows onto a garden, lit by a
-- lamp above the table, the daylight from the windows and a warm ambient. The walls hide the sky
-- but for what the windows show.
dofile('Scripts/Board.lua')
AddEnvironmentObject("room.b3d", 0, 0, 0, 0, 0, 0)

AddLight(1, -2.0, 9.0, -3.0, 210, 190, 150, 40)
AddLight(0, -0.5, -0.8, 0.6, 120, 128, 145)
AddLight(3, 72, 64, 56)

-- The garden beyond the windows, its lawn just under the room's floor.
SkyDome(0, "Textures\\sky.png", 160, 0, -14, 0, 255, 255, 255, 255, 230, 236, 245, 255, 64)
GroundPlane(0, -14.05, 0, "Textures\\ground.png", 160, 255, 255, 255)

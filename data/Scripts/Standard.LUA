-- The standard scene: the board on a round garden table, on a lawn under the open sky, lit by
-- the sun (a warm key light from behind the first side's left), a cool fill from the other side
-- and a soft ambient.
dofile('Scripts/Board.lua')

AddLight(0, 0.45, -1.0, 0.5, 175, 168, 152)
AddLight(0, -0.7, -0.45, 0.6, 70, 78, 100)
AddLight(3, 58, 58, 64)

-- The lawn reaches the sky's rim at the horizon, the sky bright at its zenith and hazy at the rim.
local ground = -14
SkyDome(0, "Textures\\sky.png", 160, 0, ground, 0, 255, 255, 255, 255, 230, 236, 245, 255, 64)
GroundPlane(0, ground, 0, "Textures\\ground.png", 160, 255, 255, 255)

-- The standard pieces: ivory men for the first side, red for the second; a king is two men stacked
-- under a gold crown, so it stands taller from every side.
AddPiece(0, "man_white.b3d")
AddPiece(1, "king_white.b3d")
AddPiece(2, "man_red.b3d")
AddPiece(3, "king_red.b3d")
SetPieceTexture(0, "piece_white.png")
SetPieceTexture(1, "king_white.png")
SetPieceTexture(2, "piece_red.png")
SetPieceTexture(3, "king_red.png")

-- A varnished shine on both sides.
SetSpecularData(0, 110, 108, 102, 255, 120)
SetSpecularData(1, 170, 160, 150, 255, 60)

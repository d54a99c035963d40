-- The library's pieces: turned boxwood with a walnut inlay for the first side, ebony with a brass
-- inlay for the second; a king is two men stacked under a gold crown, so it stands taller from
-- every side.
AddPiece(0, "man_white.b3d")
AddPiece(1, "king_white.b3d")
AddPiece(2, "man_red.b3d")
AddPiece(3, "king_red.b3d")
SetPieceTexture(0, "piece_boxwood.png")
SetPieceTexture(1, "king_boxwood.png")
SetPieceTexture(2, "piece_ebony.png")
SetPieceTexture(3, "king_ebony.png")

-- Waxed boxwood has a soft sheen, polished ebony a small bright one. The lights' highlights are
-- white whatever their colour, and a piece's flat top takes one highlight all over, so both stay
-- well below white.
SetSpecularData(0, 60, 54, 44, 255, 110)
SetSpecularData(1, 160, 150, 140, 255, 128)

-- The library's pieces are the standard ones.
dofile('Scripts/StandardPieces.LUA')

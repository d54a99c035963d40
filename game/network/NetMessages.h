// The message types two copies of the game exchange; they share CMessage's type field.
#pragma once

#include <cstdint>

enum NetMessageType : uint32_t {
  NET_HELLO = 0,        // joiner, once connected: no fields
  NET_SETUP = 1,        // host: joiner's seat, rule text, host name, host avatar
  NET_SETUPREPLY = 2,   // joiner: its name and avatar
  NET_MOVE = 3,         // side, from square, to square
  NET_GAMEOVER = 4,     // the game result
  NET_OFFERDRAW = 5,
  NET_ACCEPTDRAW = 6,
  NET_DECLINEDRAW = 7,
  NET_CHAT = 8,         // text, seconds, red, green, blue, alpha
};

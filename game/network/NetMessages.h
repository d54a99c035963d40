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

  // Types from here on are made by this program and never taken from a peer: the worker drops
  // a received frame of one of them.
  NET_LOCAL_TYPES = 0x80000000u,
  // The connection ended without Disconnect (the peer left, failed, stalled or flooded, or the
  // host could not listen). It comes after every message received before the end. No fields.
  NET_CONNECTIONLOST = NET_LOCAL_TYPES,
};

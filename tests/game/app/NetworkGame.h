// A network game for the screen suites: hosted on the Network Game screen as the first side, on a
// port of the suite's own, with a scripted peer that joins as Bob; the game screen then comes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/CheckersApp.h"
#include "network/NetworkManager.h"
#include "support/ScriptedPeer.h"

#include "InstalledScreens.h"

namespace screenstest {

// From the Network Game screen, its name typed.
inline void HostForPeer(InstalledScreens& t, nettest::ScriptedPeer& peer, int port) {
  using nettest::operator+;
  t.host->App()->GetNetwork()->SetPort(port);
  t.Click("Network.OnEvent", "Network.ids.host");
  ASSERT_EQ("hosting", t.host->String("Network.waiting or ''"));
  ASSERT_TRUE(peer.socket.Connect(port));
  ASSERT_TRUE(peer.Send(nettest::Frame(NET_HELLO)));
  ASSERT_TRUE(peer.WaitFor(NET_SETUP, [&] { t.host->Frame(); }));
  ASSERT_TRUE(peer.Send(nettest::Frame(NET_SETUPREPLY, nettest::Text("Bob") + nettest::U16(5))));
  ASSERT_TRUE(nettest::WaitFor([&] {
    t.host->Frame();
    return t.Screen() == "Game.OnEvent";
  }));
}

}  // namespace screenstest

#pragma once

namespace vcl {

// With no session bus named in the environment, and none at the user's
// runtime directory, libdbus (reached by Qt's session-bus connection, its
// accessibility bridge and the media player's link) and GLib would start
// one through dbus-launch: a daemon that outlives the player, one for each
// start. The environment then names an address no library connects to, so
// the program runs without the bus and leaves nothing behind; the processes
// it starts inherit the same. Called first in main, before any thread.
void NoBusAutolaunch();

} // namespace vcl

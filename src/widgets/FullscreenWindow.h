#pragma once

// Whether the window the user works in fills the screen (X11: _NET_WM_STATE_FULLSCREEN on the
// _NET_ACTIVE_WINDOW), so nothing should pop up over it. False where it cannot be told.
namespace FullscreenWindow {
bool isActive();
}

#pragma once

#include "app/CommandLine.h"

namespace magbeads {

/// In a window, while another program holds the save's write lock: a window that says
/// "waiting for the save…" until the lock is let go, so that a game that cannot start yet does
/// not look dead. Returns at once when the save is free. False when the player closed the
/// window instead of waiting.
bool WaitForSaveInWindow(const Options& options);

}  // namespace magbeads

#pragma once

#include <string>

namespace engine {

/// Shows `text` in a small window of its own titled `title` and waits until it is closed; for
/// what stops the game before its window opens. Does nothing where no window can be shown.
void ShowMessageBox(const std::string& title, const std::string& text);

}  // namespace engine

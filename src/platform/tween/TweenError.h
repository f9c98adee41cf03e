#pragma once

#include <string_view>

namespace engine {

/// Reports a misuse of the tween library (bad duration, editing a running sequence, ...) on
/// standard error; the call that caused it does nothing or falls back as its comment says.
void ReportTweenError(std::string_view message);

}  // namespace engine

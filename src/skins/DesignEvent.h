#pragma once

#include <string>

#include "platform/sdk/Publisher.h"

namespace magbeads {

/// Sends the design event `event` with `firstField` first and the empty string in the other
/// eight fields; nothing without a publishing SDK.
void SendDesignEvent(engine::Publisher* publisher, const std::string& event,
                     std::string firstField);

}  // namespace magbeads

/*
 * Puts one value in the first event field and hands the event to the publisher, if there is one.
 */
#include "skins/DesignEvent.h"

namespace magbeads {

void SendDesignEvent(engine::Publisher* publisher, const std::string& event,
                     std::string firstField) {
    if (publisher == nullptr)
        return;
    engine::DesignEventFields fields;
    fields[0] = std::move(firstField);
    publisher->DesignEvent(event, fields);
}

}  // namespace magbeads

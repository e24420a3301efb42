/*
 * Listens to the toggle from start() on, so changes made before then are not passed on.
 */
#include "menus/InvertedToggleEvent.hpp"

#include "platform/ui/Toggle.hpp"

namespace game {

void InvertedToggleEvent::start() {
    if (auto* toggle = object()->get<platform::Toggle>())
        toggle->onValueChanged.addListener(*this, [this](bool on) { onValueChangedInverse.invoke(!on); });
}

}  // namespace game

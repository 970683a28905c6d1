#pragma once
// A listener list for widget events (Button::onClick, Slider::onValueChanged...): the engine's Event.
// AddListener returns an id for RemoveListener. Listeners may add or remove listeners, even all of them,
// while the event runs: a removed listener is not called any more, one added is called from the next
// Invoke on.
#include "platform/engine/Event.h"

namespace tv::ui {

template <class... Args>
using UiEvent = tv::Event<Args...>;

}  // namespace tv::ui

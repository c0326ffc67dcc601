#pragma once

#include "ui/vcl/object.h"

namespace tovelka {

// Runs an event handler. This is the one way the layer calls handlers: an
// exception leaving the handler goes to Application->HandleException and never
// reaches Qt's event loop. An empty handler does nothing.
void Dispatch(const TNotifyEvent& handler, TObject* sender) noexcept;

}  // namespace tovelka

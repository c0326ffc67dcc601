/*
 * Calls a handler and turns any escaping exception into Application->HandleException, so noexcept
 * holds.
 */
#include "ui/vcl/dispatch.h"

#include "ui/vcl/application.h"

namespace tovelka {

void Dispatch(const TNotifyEvent& handler, TObject* sender) noexcept {
    if (!handler) return;
    try {
        handler(sender);
    } catch (...) {
        Application->HandleException(sender);
    }
}

}  // namespace tovelka

#include "ui/vcl/dispatch.h"

#include "ui/vcl/application.h"

namespace tovelka {

void Dispatch(const TNotifyEvent& handler, TObject* Sender) noexcept {
    if (!handler)
        return;
    try {
        handler(Sender);
    } catch (...) {
        Application->HandleException(Sender);
    }
}

}  // namespace tovelka

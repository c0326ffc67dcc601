#pragma once

#include <functional>

namespace tovelka {

// The root of everything that can raise an event; handlers receive the
// object that raised it as sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An event handler: OnClick, OnChange, OnCreate, OnDestroy. An empty handler
// means the event is not handled.
using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace tovelka

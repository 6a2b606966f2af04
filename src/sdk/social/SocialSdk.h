#pragma once

#include <functional>
#include <string>

namespace Sdk {

/// A social-platform SDK. The completion of Init may come on any thread.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    /// The platform's id of the app, from the SDK's own settings; blank when none is set.
    virtual std::string AppId() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

} // namespace Sdk

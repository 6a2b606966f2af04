#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// One call that a template wires to a control: a method, by name, of the components on `target`, with the one
/// parameter of the method's type. Without a target, the nearest object from the control up that offers the method.
struct MethodCall {
    void Describe(Fields& fields);

    Handle<SceneObject> target;
    std::string method;
    bool boolParameter = false;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

/// The methods that a component offers to the controls of templates, by name.
class UiMethods {
public:
    template <class T>
    void Add(std::string_view name, T* receiver, void (T::*method)()) {
        _methods.emplace_back(name, [receiver, method](const MethodCall&) { (receiver->*method)(); });
    }
    template <class T>
    void Add(std::string_view name, T* receiver, void (T::*method)(bool)) {
        _methods.emplace_back(name,
                              [receiver, method](const MethodCall& call) { (receiver->*method)(call.boolParameter); });
    }
    template <class T>
    void Add(std::string_view name, T* receiver, void (T::*method)(int)) {
        _methods.emplace_back(name,
                              [receiver, method](const MethodCall& call) { (receiver->*method)(call.intParameter); });
    }
    template <class T>
    void Add(std::string_view name, T* receiver, void (T::*method)(float)) {
        _methods.emplace_back(name,
                              [receiver, method](const MethodCall& call) { (receiver->*method)(call.floatParameter); });
    }
    template <class T>
    void Add(std::string_view name, T* receiver, void (T::*method)(const std::string&)) {
        _methods.emplace_back(
            name, [receiver, method](const MethodCall& call) { (receiver->*method)(call.stringParameter); });
    }

    bool Offers(std::string_view name) const;
    /// Calls every method of the call's name. Returns whether there was one.
    bool Call(const MethodCall& call) const;

private:
    std::vector<std::pair<std::string, std::function<void(const MethodCall&)>>> _methods;
};

/// A component whose methods the controls of templates may call by name.
class UiMethodReceiver {
public:
    virtual ~UiMethodReceiver() = default;

    virtual void DescribeUiMethods(UiMethods& methods) = 0;
};

/// Makes the calls that the template lists, in order, whenever the Button of its object is clicked:
///
///     "Button": {}, "ClickCalls": {"onClick": [{"method": "MapButtonClicked", "bool": true}]}
class ClickCalls : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<MethodCall>& Calls() const { return _calls; }
    /// Makes the calls, as a click does. A call that nothing offers is logged as a warning.
    void Invoke();

protected:
    void OnCreate() override;

private:
    std::vector<MethodCall> _calls;
};

/// The calls of the ClickCalls at and below `root` whose method nothing offers, each as "path: method".
std::vector<std::string> UnansweredClickCalls(SceneObject& root);

} // namespace Engine

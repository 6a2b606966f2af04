/*
 * Turns a button click into calls of methods known only by name. ClickCalls subscribes to its
 * Button when created; on a click, Invoke finds a target for each call, has the target's receivers
 * list their methods in a fresh UiMethods, and runs those whose name matches exactly.
 * UnansweredClickCalls goes through the same lookup without calling anything, so it finds wiring
 * mistakes before a click does.
 */
#include "engine/ui/MethodCalls.h"

#include "engine/assets/Fields.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Selectable.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

// DescribeUiMethods runs for each lookup as well as for the call itself, so a side effect in it
// would occur even when nothing is called.
bool Offers(const SceneObject& object, std::string_view method) {
    for (const auto& component : object.Components()) {
        if (auto* receiver = dynamic_cast<UiMethodReceiver*>(component.get())) {
            UiMethods methods;
            receiver->DescribeUiMethods(methods);
            if (methods.Offers(method)) {
                return true;
            }
        }
    }
    return false;
}

/// The object whose components answer the call, from the caller's object up when the call names none.
SceneObject* TargetOf(const MethodCall& call, SceneObject& caller) {
    // A named target is returned without checking that it offers the method; the callers find that
    // out themselves.
    if (call.target) {
        return call.target.Get();
    }
    for (SceneObject* at = &caller; at; at = at->Parent()) {
        if (Offers(*at, call.method)) {
            return at;
        }
    }
    return nullptr;
}

} // namespace

void MethodCall::Describe(Fields& fields) {
    fields.Add("target", target);
    fields.Add("method", method);
    fields.Add("bool", boolParameter);
    fields.Add("int", intParameter);
    fields.Add("float", floatParameter);
    fields.Add("string", stringParameter);
}

bool UiMethods::Offers(std::string_view name) const {
    return std::ranges::any_of(_methods, [&](const auto& entry) { return entry.first == name; });
}

// Does not stop at the first match, so a name added twice runs both methods, in the order they
// were added.
bool UiMethods::Call(const MethodCall& call) const {
    bool called = false;
    for (const auto& [name, method] : _methods) {
        if (name == call.method) {
            method(call);
            called = true;
        }
    }
    return called;
}

void ClickCalls::Describe(Fields& fields) {
    fields.Add("onClick", _calls);
}

// The Button must be on the object by now; one added later is not followed.
void ClickCalls::OnCreate() {
    if (auto* button = Owner().GetComponent<Button>()) {
        button->OnClick().Subscribe({this, &ClickCalls::Invoke});
    } else {
        Log::Error(fmt::format("ClickCalls of {}: there is no Button to follow", Owner().Path()));
    }
}

void ClickCalls::Invoke() {
    const std::vector<MethodCall> calls = _calls; // a call may destroy this component
    // A handle, because a call may destroy the owner too. The calls left over then find no caller
    // and end in the warning below.
    const Handle<SceneObject> owner(Owner());
    for (const MethodCall& call : calls) {
        SceneObject* caller = owner.Get();
        SceneObject* target = caller ? TargetOf(call, *caller) : nullptr;
        bool called = false;
        if (target) {
            // Handles are gathered first, since a called method may add or destroy components
            // while the loop runs. Destroyed ones are skipped, new ones not reached.
            std::vector<Handle<Component>> components;
            for (const auto& component : target->Components()) {
                components.emplace_back(*component);
            }
            for (const Handle<Component>& handle : components) {
                if (auto* receiver = dynamic_cast<UiMethodReceiver*>(handle.Get())) {
                    UiMethods methods;
                    receiver->DescribeUiMethods(methods);
                    // Call stands before `called`; the other way round, the first success would
                    // keep later receivers from running.
                    Guarded([&] { called = methods.Call(call) || called; }, target->Path());
                }
            }
        }
        if (!called) {
            Log::Warning(fmt::format("ClickCalls of {}: nothing offers the method \"{}\"",
                                     caller ? caller->Path() : std::string("a destroyed object"), call.method));
        }
    }
}

std::vector<std::string> UnansweredClickCalls(SceneObject& root) {
    std::vector<std::string> unanswered;
    for (ClickCalls* calls : root.GetComponentsInChildren<ClickCalls>(Inactive::Include)) {
        for (const MethodCall& call : calls->Calls()) {
            const SceneObject* target = TargetOf(call, calls->Owner());
            // The second check matters for a named target; one found by searching upwards,
            // possibly above `root`, already offers the method.
            if (!target || !Offers(*target, call.method)) {
                unanswered.push_back(fmt::format("{}: {}", calls->Owner().Path(), call.method));
            }
        }
    }
    return unanswered;
}

} // namespace Engine

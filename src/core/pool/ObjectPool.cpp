/*
 * Lends out copies of a template scene object and takes them back for reuse. Initialize checks its
 * arguments, settles the container and fills the list of waiting copies; Get takes from the back
 * of that list and Release appends to it. Initialize must come before Get, because CreateCopy
 * dereferences the template. The list holds handles, which read as null once their object is gone.
 */
#include "core/pool/ObjectPool.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace TarnwickGames::ObjectPoolUtility {
namespace {

[[noreturn]] void Refuse(std::string_view message, std::string_view parameter) {
    throw std::invalid_argument(fmt::format("{} (Parameter '{}')", message, parameter));
}

} // namespace

// Does nothing when the object is gone or no pool is set. The pool is a plain pointer, so it must
// outlive this value.
void PooledObject::Dispose() const {
    if (auto* object = m_ToReturn.Get(); object && m_Pool) {
        m_Pool->Release(*object);
    }
}

void ObjectPool::Describe(Engine::Fields& fields) {
    fields.Add("template", _template);
    fields.Add("poolContainer", _poolContainer);
}

void ObjectPool::Initialize(Engine::SceneObject* templateObject, Listener onInitialized, Engine::SceneObject* container,
                            Listener onGet, Listener onRelease, Listener onDestroyed, bool collectionCheck, int maxSize,
                            int defaultCapacity) {
    // The checks all come before the first assignment, which is what leaves the pool unchanged
    // when one of them throws.
    if (!templateObject) {
        Refuse("Value cannot be null.", "template");
    }
    if (maxSize <= 0) {
        Refuse("Max Size must be greater than 0", "maxSize");
    }
    if (defaultCapacity <= 0) {
        Refuse("Initial Size must be greater than 0", "defaultCapacity");
    }
    if (maxSize < defaultCapacity) {
        Refuse("Initial Size must be less than or equal to Max Size", "defaultCapacity");
    }
    _template = templateObject;
    // With a container in place, the argument replaces it, or null keeps it. With none, a new
    // object is made under the argument: a template named Coin gets "Coin Pool".
    if (_poolContainer) {
        _poolContainer = container ? container : _poolContainer.Get();
    } else {
        _poolContainer = Engine::SceneObject::Create(templateObject->Name() + " Pool", container);
    }
    _initialSize = defaultCapacity;
    _pooledObjects.clear();
    for (int index = 0; index < _initialSize; ++index) {
        _pooledObjects.emplace_back(CreateCopy());
    }
    _maxSize = maxSize;
    _collectionCheck = collectionCheck;
    _initialized.Subscribe(std::move(onInitialized));
    _got.Subscribe(std::move(onGet));
    _released.Subscribe(std::move(onRelease));
    _destroyed.Subscribe(std::move(onDestroyed));
}

void ObjectPool::Initialize(Listener onInitialized, Listener onGet, Listener onRelease, Listener onDestroyed,
                            bool collectionCheck, int maxSize, int defaultCapacity) {
    Initialize(_template.Get(), std::move(onInitialized), _poolContainer.Get(), std::move(onGet), std::move(onRelease),
               std::move(onDestroyed), collectionCheck, maxSize, defaultCapacity);
}

Engine::SceneObject& ObjectPool::CreateCopy() {
    Engine::SceneObject& copy = Engine::Instantiate(*_template, _poolContainer.Get());
    copy.SetActive(false);
    ++_countAll;
    return copy;
}

Engine::SceneObject& ObjectPool::Get() {
    Engine::SceneObject* object = nullptr;
    // The list can run empty without yielding a live object, so the result is tested again below.
    while (!object && !_pooledObjects.empty()) {
        object = _pooledObjects.back().Get(); // a copy destroyed with its container is skipped
        _pooledObjects.pop_back();
    }
    if (!object) {
        object = &CreateCopy();
    }
    // Raised at every Get, not only for new copies, and while the object is still inactive. The
    // got listeners see it active.
    _initialized.Raise(*object);
    object->SetActive(true);
    _got.Raise(*object);
    return *object;
}

PooledObject ObjectPool::Get(Engine::SceneObject*& value) {
    value = &Get();
    return {value, this};
}

void ObjectPool::Release(Engine::SceneObject& element) {
    if (std::ranges::find(_pooledObjects, Engine::Handle<Engine::SceneObject>(element)) != _pooledObjects.end()) {
        return; // handing it out twice would give two owners one object
    }
    // Release listeners hear of the copy even when it is about to be destroyed for lack of room.
    // With a maximum of 2 and two copies waiting, a third is destroyed.
    _released.Raise(element);
    if (CountInactive() >= _maxSize) {
        Engine::Destroy(element);
        _destroyed.Raise(element);
        return;
    }
    element.SetActive(false);
    element.SetParent(_poolContainer.Get());
    _pooledObjects.emplace_back(element);
}

void ObjectPool::Clear() {
    // The list is emptied before any listener runs, so one that calls Get or Release does not
    // disturb the copies being walked.
    for (const auto& pooled : std::exchange(_pooledObjects, {})) {
        if (auto* object = pooled.Get()) {
            Engine::Destroy(*object);
            _destroyed.Raise(*object);
        }
    }
    _countAll = 0;
}

} // namespace TarnwickGames::ObjectPoolUtility

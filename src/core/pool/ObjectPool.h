#pragma once

#include "engine/assets/Fields.h"
#include "engine/base/Event.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace TarnwickGames::ObjectPoolUtility {

class IObjectPool;

/// Returns its object to its pool when it is disposed of.
struct PooledObject {
    Engine::Handle<Engine::SceneObject> m_ToReturn;
    IObjectPool* m_Pool = nullptr;

    void Dispose() const;
};

class IObjectPool {
public:
    virtual ~IObjectPool() = default;

    virtual int CountInactive() const = 0;
    virtual Engine::SceneObject& Get() = 0;
    virtual PooledObject Get(Engine::SceneObject*& value) = 0;
    virtual void Release(Engine::SceneObject& element) = 0;
    virtual void Clear() = 0;
};

/// Inactive copies of one template under a container, handed out last-returned first. It grows without limit and
/// destroys returned copies beyond its maximum. A plain object that its owner embeds and may describe.
class ObjectPool final : public IObjectPool {
public:
    using Listener = Engine::Action<Engine::SceneObject&>;

    ~ObjectPool() override = default;

    void Describe(Engine::Fields& fields);

    /// Throws std::invalid_argument, leaving the pool as it was, for a missing template or sizes that do not fit.
    void Initialize(Engine::SceneObject* templateObject, Listener onInitialized, Engine::SceneObject* container,
                    Listener onGet, Listener onRelease, Listener onDestroyed, bool collectionCheck, int maxSize,
                    int defaultCapacity);
    /// The same with the pool's own template and container.
    void Initialize(Listener onInitialized, Listener onGet, Listener onRelease, Listener onDestroyed,
                    bool collectionCheck, int maxSize, int defaultCapacity);

    int CountAll() const { return _countAll; }
    int CountInactive() const override { return static_cast<int>(_pooledObjects.size()); }
    int CountActive() const { return CountAll() - CountInactive(); }

    /// Active before it is returned. A new copy when none is waiting.
    Engine::SceneObject& Get() override;
    PooledObject Get(Engine::SceneObject*& value) override;
    /// A copy that is in the pool already stays there once.
    void Release(Engine::SceneObject& element) override;
    /// Destroys the waiting copies; those handed out stay.
    void Clear() override;
    void Dispose() { Clear(); }

    Engine::SceneObject* Container() const { return _poolContainer.Get(); }

private:
    Engine::SceneObject& CreateCopy();

    Engine::Handle<Engine::SceneObject> _template;
    Engine::Handle<Engine::SceneObject> _poolContainer;
    std::vector<Engine::Handle<Engine::SceneObject>> _pooledObjects;
    Engine::Event<Engine::SceneObject&> _initialized;
    Engine::Event<Engine::SceneObject&> _got;
    Engine::Event<Engine::SceneObject&> _released;
    Engine::Event<Engine::SceneObject&> _destroyed;
    int _initialSize = 10;
    int _maxSize = 10000;
    bool _collectionCheck = true;
    int _countAll = 0;
};

} // namespace TarnwickGames::ObjectPoolUtility

/*
 * Carries work between threads in two queues: Post fills one under the lock, and Drain swaps it
 * out and runs it unlocked.
 */
#include "engine/runtime/MainThreadQueue.h"

#include "engine/runtime/Runtime.h"

namespace Engine {

const std::shared_ptr<MainThreadQueue>& MainThreadQueue::Current() {
    return Runtime::Current().MainThread();
}

void MainThreadQueue::Post(Action<> work) {
    const std::lock_guard lock(_mutex);
    if (!_closed) {
        (std::this_thread::get_id() == _drainer ? _draining : _posted).push_back(std::move(work));
    }
}

void MainThreadQueue::Drain() {
    std::unique_lock lock(_mutex);
    _draining.swap(_posted);
    _drainer = std::this_thread::get_id();
    lock.unlock(); // from here on only this thread touches _draining
    while (!_draining.empty()) {
        const Action<> work = std::move(_draining.front());
        _draining.pop_front();
        Guarded(work);
    }
    lock.lock();
    _drainer = {};
}

void MainThreadQueue::Close() {
    // Declared before the lock so that it is destroyed after the unlock: the dropped work's
    // captures may post from their destructors, which would deadlock on a held mutex.
    std::deque<Action<>> dropped;
    const std::lock_guard lock(_mutex);
    _closed = true;
    dropped.swap(_posted);
}

} // namespace Engine

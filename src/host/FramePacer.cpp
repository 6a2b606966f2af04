#include "host/FramePacer.h"

#include <thread>

namespace Host {

void FramePacer::Wait(int framesPerSecond) {
    using namespace std::chrono;
    const auto period =
        duration_cast<steady_clock::duration>(duration<double>(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60)));
    const auto now = steady_clock::now();
    _next += period;
    if (_next < now - period) {
        _next = now; // far behind, after a stall: start counting afresh
    } else if (_next > now) {
        std::this_thread::sleep_until(_next);
    }
}

} // namespace Host

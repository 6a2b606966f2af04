/*
 * Puts off loading the video module until the first Open, and queues requests until the load has
 * ended. Load then publishes either a decoder or a problem under the mutex and answers the queue;
 * later calls go straight to Forward, which passes them to the decoder or reports the problem.
 */
#include "host/DeferredVideoDecoder.h"

#include "host/FfmpegVideoDecoder.h"
#include "host/SharedModule.h"

namespace Host {

const char* const DeferredVideoDecoder::DefaultModule = VANTARI_VIDEO_MODULE;

DeferredVideoDecoder::DeferredVideoDecoder(std::string module, Loading loading)
    : _module(std::move(module)), _loading(loading) {}

DeferredVideoDecoder::~DeferredVideoDecoder() {
    if (_loader.joinable()) {
        _loader.join();
    }
}

void DeferredVideoDecoder::Open(const std::string& address, OnOpened onOpened) {
    std::unique_lock lock(_mutex);
    if (!_loaded) {
        _waiting.emplace_back(address, std::move(onOpened));
        if (!std::exchange(_started, true)) {
            if (_loading == Loading::InOpen) {
                // Load takes this mutex itself, so holding it here would deadlock.
                lock.unlock();
                Load();
            } else {
                _loader = std::thread(&DeferredVideoDecoder::Load, this);
            }
        }
        return;
    }
    // Forward may call `onOpened` at once, and a callback that opens another video would need the
    // mutex again.
    lock.unlock();
    Forward(address, std::move(onOpened));
}

void DeferredVideoDecoder::Load() {
    std::shared_ptr<Engine::IVideoDecoder> decoder;
    std::string problem;
    try {
        const SharedModule module(_module);
        decoder.reset(module.Find<decltype(VantariMakeVideoDecoder)>("VantariMakeVideoDecoder")());
        if (!decoder) {
            problem = "The video module made no decoder";
        }
    } catch (const std::exception& error) {
        problem = error.what();
    }
    std::vector<std::pair<std::string, OnOpened>> waiting;
    {
        const std::lock_guard lock(_mutex);
        _decoder = std::move(decoder);
        _problem = _decoder ? "" : problem;
        _loaded = true;
        waiting.swap(_waiting);
    }
    for (auto& [address, onOpened] : waiting) {
        try {
            // Passes a copy of `onOpened`, not a move, so that the handler below can still call
            // it.
            Forward(address, onOpened);
        } catch (const std::exception& error) { // the decoder could not start the stream's thread
            onOpened(nullptr, error.what());
        }
    }
}

void DeferredVideoDecoder::Forward(const std::string& address, OnOpened onOpened) const {
    if (_decoder) {
        _decoder->Open(address, std::move(onOpened));
    } else {
        onOpened(nullptr, _problem + ", so " + address + " cannot play");
    }
}

} // namespace Host

#pragma once

#include "engine/video/VideoDecoder.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Host {

/// The desktop program's video decoder, which lives in a module of its own with FFmpeg and the many libraries that
/// FFmpeg links. The first video opened loads that module, so the process holds none of it until a video plays.
/// Videos opened while it loads open once it has loaded; when it cannot load, each of them fails with the reason.
class DeferredVideoDecoder final : public Engine::IVideoDecoder {
public:
    /// Where the module loads: on a thread of its own, so that the frame that opens the first video does not wait
    /// for it; or within that first Open, so that a run on a virtual clock sees the video as soon as before.
    enum class Loading { Aside, InOpen };

    /// `module` is a file name, looked for as SharedModule says.
    explicit DeferredVideoDecoder(std::string module = DefaultModule, Loading loading = Loading::Aside);
    /// Waits for a load under way, which opens the videos that wait for it.
    ~DeferredVideoDecoder() override;
    DeferredVideoDecoder(const DeferredVideoDecoder&) = delete;
    DeferredVideoDecoder& operator=(const DeferredVideoDecoder&) = delete;

    void Open(const std::string& address, OnOpened onOpened) override;

    static const char* const DefaultModule;

private:
    void Load();
    void Forward(const std::string& address, OnOpened onOpened) const;

    std::string _module;
    Loading _loading;
    std::mutex _mutex;
    bool _started = false;
    bool _loaded = false; ///< Whether loading has ended; `_decoder` and `_problem` stay as they are from then on.
    std::shared_ptr<Engine::IVideoDecoder> _decoder;
    std::string _problem;
    std::vector<std::pair<std::string, OnOpened>> _waiting;
    std::thread _loader;
};

} // namespace Host

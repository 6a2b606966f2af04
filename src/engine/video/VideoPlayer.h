#pragma once

#include "engine/base/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

/// Plays a video into a texture at the video's own rate in game time, with frames from the host's IVideoDecoder.
/// Its events come on the main thread, never inside the call that led to them. Disabling it stops it.
class VideoPlayer final : public Component {
public:
    void Describe(Fields& fields) override;

    /// A file path or an address.
    const std::string& Address() const { return _address; }
    /// A different address stops the player and forgets the prepared video.
    void SetAddress(std::string address);
    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    /// Where the frames go. A texture without a size takes each frame's; one with a size keeps it, and the frames
    /// are scaled to fill it.
    const std::shared_ptr<Texture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<Texture> texture) { _target = std::move(texture); }

    /// Opens the video, after which Prepared or ErrorReceived is raised. Does nothing while preparing or prepared.
    void Prepare();
    /// From the start of the video, preparing it first when needed. Does nothing while playing.
    void Play();
    /// Ends playback, or a preparation under way, and forgets the video. The target keeps the last frame.
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPrepared() const { return _stream != nullptr; }
    /// The prepared video's size in pixels, else 0.
    int Width() const { return _info.width; }
    int Height() const { return _info.height; }

    Event<VideoPlayer&> Prepared;
    /// Also when the video cannot be opened or stops decoding; the player is stopped by then.
    Event<VideoPlayer&, const std::string&> ErrorReceived;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Update() override;
    void Opened(int attempt, std::shared_ptr<IVideoStream> stream, const std::string& error);
    void StartPlaying();
    void Fail(const std::string& error);
    void Present(VideoFrame frame);

    std::string _address;
    bool _looping = false;
    std::shared_ptr<Texture> _target;

    std::shared_ptr<IVideoStream> _stream;
    VideoInfo _info;
    std::optional<VideoFrame> _next; ///< Taken from the stream, not yet due.
    int _attempt = 0;                ///< Counts preparations, so that the answer to a stopped one is dropped.
    bool _preparing = false;
    bool _playWhenPrepared = false;
    bool _playing = false;
    bool _rewound = true;  ///< No frame has been taken since the stream opened or went back to the start.
    double _startedAt = 0; ///< The game time at which the present pass through the video began.
    double _end = 0;       ///< Where the last frame taken in this pass ends, in video time.
};

} // namespace Engine

#pragma once
// Private: what the video controller (interface thread) and the item renderers (render thread)
// share about one core's render context.
#include "mpv_node_p.h"

#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <mutex>

struct mpv_render_context;
struct mpv_handle;
class QOpenGLContext;
class QQuickWindow;

namespace kv {
class VideoController;
}

namespace kv::detail {

struct RenderState : std::enable_shared_from_this<RenderState> {
    RenderState() = default;
    // Last resort: a render context that could not be freed in its OpenGL context keeps its core
    // alive for good (mpv aborts when a core ends before its render context).
    ~RenderState();
    RenderState(const RenderState &) = delete;
    RenderState &operator=(const RenderState &) = delete;

    std::mutex mutex;              // guards everything below except the atomics and the target
    std::shared_ptr<MpvCore> core; // kept while a render context may exist; null once released
    mpv_render_context *ctx = nullptr;
    QOpenGLContext *glContext = nullptr; // the OpenGL context the render context was made in
    // Frees the render context when that OpenGL context ends first (the window goes).
    QMetaObject::Connection glWatch;
    bool released = false;
    // While a released controller waits for its core to end the video (see VideoController::release):
    // a client of the core that hears it, and the hold on freeing the render context meanwhile.
    mpv_handle *watch = nullptr;
    bool holdFree = false;
    QPointer<QQuickWindow> window; // the last window an item rendered in (interface thread)
    std::atomic<int> frames{0};
    // The items show black instead of the player's picture (its last frame is stale).
    std::atomic<bool> blank{false};

    // Where mpv's update callback and the renderers post their notices; cleared by the controller.
    std::mutex targetMutex;
    VideoController *target = nullptr;

    // Render thread, OpenGL context current, `mutex` held: frees the render context and, once
    // released, lets the watch and the core go.
    void freeContextLocked();
    // True when a released controller's render context may be freed now (`mutex` held).
    bool freeDueLocked(const QOpenGLContext *current) const {
        return released && !holdFree && ctx && glContext == current;
    }
    // `mutex` held: lifts the hold and lets the watch go (no wake-up runs or will run once this
    // returns).
    void endWaitLocked();
    // Render thread, `mutex` held: makes the render context in the current OpenGL context.
    bool ensureContextLocked();
    void notifyTarget(const char *signal);
};

} // namespace kv::detail

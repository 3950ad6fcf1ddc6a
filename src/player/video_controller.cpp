#include "video_controller.h"

#include "mpv_names.h"
#include "player.h"
#include "render_state_p.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QRunnable>
#include <QTimer>
#include <mpv/render_gl.h>

namespace kv {

namespace detail {

namespace {

void *procAddress(void *, const char *name) {
    QOpenGLContext *c = QOpenGLContext::currentContext();
    return c ? reinterpret_cast<void *>(c->getProcAddress(QByteArray(name))) : nullptr;
}

// mpv calls it on its own threads when a new frame is due: only post, never call mpv here.
void onMpvUpdate(void *ctx) {
    static_cast<RenderState *>(ctx)->notifyTarget("frameReady");
}

} // namespace

void RenderState::notifyTarget(const char *signal) {
    std::lock_guard lock(targetMutex);
    if (target) QMetaObject::invokeMethod(target, signal, Qt::QueuedConnection);
}

bool RenderState::ensureContextLocked() {
    if (ctx) return glContext == QOpenGLContext::currentContext();
    if (released || !core || !QOpenGLContext::currentContext()) return false;
    mpv_opengl_init_params gl{&procAddress, nullptr};
    int advanced = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&ctx, core->handle, params) < 0) {
        qCWarning(lcPlayer) << "libmpv could not make a render context";
        ctx = nullptr;
        return false;
    }
    glContext = QOpenGLContext::currentContext();
    mpv_render_context_set_update_callback(ctx, &onMpvUpdate, this);
    // When the OpenGL context ends before this render context is freed (the window closes while
    // a controller still holds it, or before a released one's free has run), it is freed while
    // that context is still current (the scene graph tears down with it current): before its
    // core goes. Were it not current, the render state keeps the core instead (see ~RenderState).
    std::weak_ptr<RenderState> weak = weak_from_this();
    QOpenGLContext *current = glContext;
    glWatch = QObject::connect(
        current, &QOpenGLContext::aboutToBeDestroyed, current,
        [weak, current] {
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->mutex);
                if (s->ctx && s->glContext == current && QOpenGLContext::currentContext() == current)
                    s->freeContextLocked();
            }
        },
        Qt::DirectConnection);
    // The video output can only start once a render context exists.
    mpv_set_property_string(core->handle, mpv::kVo, mpv::kVoLibmpv);
    return true;
}

RenderState::~RenderState() {
    if (!ctx) return;
    // Its OpenGL context is gone or was never current here again: the render context cannot be
    // freed, and the core must not end before it. Both stay until the process ends.
    qCWarning(lcPlayer) << "a render context outlived its OpenGL context; its player is kept";
    QObject::disconnect(glWatch);
    mpv_render_context_set_update_callback(ctx, nullptr, nullptr);
    if (core) new std::shared_ptr<MpvCore>(std::move(core)); // deliberately never freed
}

void RenderState::freeContextLocked() {
    if (ctx) {
        QObject::disconnect(glWatch);
        mpv_render_context_free(ctx);
        ctx = nullptr;
        glContext = nullptr;
    }
    if (released) {
        endWaitLocked();
        core.reset();
    }
}

void RenderState::endWaitLocked() {
    holdFree = false;
    if (!watch) return;
    mpv_set_wakeup_callback(watch, nullptr, nullptr);
    mpv_destroy(watch);
    watch = nullptr;
}

} // namespace detail

namespace {

// Frees a released controller's render context on the render thread when no item is left to do it.
class FreeContextJob : public QRunnable {
public:
    explicit FreeContextJob(std::shared_ptr<detail::RenderState> s) : m_state(std::move(s)) {}
    void run() override {
        std::lock_guard lock(m_state->mutex);
        if (m_state->freeDueLocked(QOpenGLContext::currentContext())) m_state->freeContextLocked();
    }

private:
    std::shared_ptr<detail::RenderState> m_state;
};

void scheduleFree(const std::shared_ptr<detail::RenderState> &state, QQuickWindow *window) {
    if (!window) return;
    window->scheduleRenderJob(new FreeContextJob(state), QQuickWindow::NoStage);
    window->update();
}

// Freeing a render context while its core still plays makes mpv end the video there and then, on
// the render thread, which holds every frame of the window (and, with the basic render loop, the
// interface) for a few hundred milliseconds. So a released controller whose core still plays waits
// here, on the interface thread, for the core to go idle (the player's stop ends the video on the
// core's own threads) before the render thread frees the context; after kMaxWait it frees it all
// the same. It hears the core through a client of its own, as the player's client goes with it.
class FreeWhenIdle : public QObject {
public:
    static constexpr int kMaxWait = 1500; // ms

    FreeWhenIdle(std::shared_ptr<detail::RenderState> state, QQuickWindow *window)
        : QObject(window), m_state(std::move(state)), m_window(window) {
        {
            std::lock_guard lock(m_state->mutex);
            mpv_set_wakeup_callback(m_state->watch, &FreeWhenIdle::wake, this);
        }
        QTimer::singleShot(kMaxWait, this, &FreeWhenIdle::finish);
        QMetaObject::invokeMethod(this, &FreeWhenIdle::drain, Qt::QueuedConnection);
    }
    ~FreeWhenIdle() override {
        // Gone with its window: the render context went with the window's OpenGL context.
        std::lock_guard lock(m_state->mutex);
        m_state->endWaitLocked();
    }

private:
    // mpv's threads: only post.
    static void wake(void *self) {
        QMetaObject::invokeMethod(static_cast<FreeWhenIdle *>(self), &FreeWhenIdle::drain, Qt::QueuedConnection);
    }

    void drain() {
        bool idle = false;
        {
            std::lock_guard lock(m_state->mutex);
            if (!m_state->watch) {
                idle = true;
            } else {
                for (mpv_event *e = mpv_wait_event(m_state->watch, 0); e->event_id != MPV_EVENT_NONE;
                     e = mpv_wait_event(m_state->watch, 0)) {
                    if (e->event_id == MPV_EVENT_PROPERTY_CHANGE) {
                        const auto *p = static_cast<const mpv_event_property *>(e->data);
                        if (p->format == MPV_FORMAT_FLAG && p->data) idle = *static_cast<const int *>(p->data) != 0;
                    } else if (e->event_id == MPV_EVENT_IDLE || e->event_id == MPV_EVENT_SHUTDOWN) {
                        idle = true;
                    }
                }
            }
        }
        if (idle) finish();
    }

    void finish() {
        if (m_done) return;
        m_done = true;
        {
            std::lock_guard lock(m_state->mutex);
            m_state->endWaitLocked();
        }
        scheduleFree(m_state, m_window);
        deleteLater();
    }

    std::shared_ptr<detail::RenderState> m_state;
    QPointer<QQuickWindow> m_window;
    bool m_done = false;
};

} // namespace

VideoController::VideoController(Player *player, bool hardwareDecoding, QObject *parent)
    : QObject(parent), m_player(player), m_hardwareDecoding(hardwareDecoding),
      m_state(std::make_shared<detail::RenderState>()) {
    m_state->target = this;
    if (player && player->isValid() && !player->isReleased()) {
        m_state->core = player->core();
        mpv_set_property_string(player->core()->handle, mpv::kHwdec, hardwareDecoding ? "auto-safe" : "no");
        connect(player, &Player::released, this, &VideoController::release);
    } else {
        m_released = true;
        m_state->released = true;
    }
}

VideoController::~VideoController() {
    release();
    std::lock_guard lock(m_state->targetMutex);
    m_state->target = nullptr;
}

int VideoController::framesRendered() const {
    return m_state->frames.load();
}

bool VideoController::hasRenderContext() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->ctx != nullptr;
}

bool VideoController::blank() const {
    return m_state->blank.load();
}

void VideoController::setBlank(bool blank) {
    if (m_state->blank.exchange(blank) == blank) return;
    Q_EMIT frameReady(); // the items draw again, black or the picture
    Q_EMIT blankChanged();
}

void VideoController::release() {
    if (m_released) return;
    m_released = true;
    QPointer<QQuickWindow> window;
    bool wait = false;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        if (!m_state->ctx) {
            m_state->core.reset();
        } else {
            window = m_state->window;
            // A core that may still play: hear when it goes idle (its first notice says whether it is).
            if (window && m_state->core && !m_state->watch) {
                m_state->watch = mpv_create_client(m_state->core->handle, nullptr);
                if (m_state->watch &&
                    mpv_observe_property(m_state->watch, 0, mpv::kIdleActive, MPV_FORMAT_FLAG) < 0)
                    m_state->endWaitLocked();
                m_state->holdFree = wait = m_state->watch != nullptr;
            }
        }
    }
    // The render context is freed on the render thread (by an item's next frame, or a job), and
    // the core goes right after it.
    if (wait)
        new FreeWhenIdle(m_state, window);
    else
        scheduleFree(m_state, window);
    Q_EMIT releasedChanged();
}

} // namespace kv

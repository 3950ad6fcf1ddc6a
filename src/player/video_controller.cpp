#include "video_controller.h"

#include "mpv_names.h"
#include "player.h"
#include "render_state_p.h"

#include <QOpenGLContext>
#include <QQuickWindow>
#include <QRunnable>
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
    // The video output can only start once a render context exists.
    mpv_set_property_string(core->handle, mpv::kVo, mpv::kVoLibmpv);
    return true;
}

void RenderState::freeContextLocked() {
    if (ctx) {
        mpv_render_context_free(ctx);
        ctx = nullptr;
        glContext = nullptr;
    }
    if (released) core.reset();
}

} // namespace detail

namespace {

// Frees a released controller's render context on the render thread when no item is left to do it.
class FreeContextJob : public QRunnable {
public:
    explicit FreeContextJob(std::shared_ptr<detail::RenderState> s) : m_state(std::move(s)) {}
    void run() override {
        std::lock_guard lock(m_state->mutex);
        if (m_state->ctx && m_state->glContext == QOpenGLContext::currentContext())
            m_state->freeContextLocked();
    }

private:
    std::shared_ptr<detail::RenderState> m_state;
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

void VideoController::release() {
    if (m_released) return;
    m_released = true;
    QPointer<QQuickWindow> window;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        if (!m_state->ctx)
            m_state->core.reset();
        else
            window = m_state->window;
    }
    // The render context is freed on the render thread (by an item's next frame, or this job),
    // and the core goes right after it.
    if (window) {
        window->scheduleRenderJob(new FreeContextJob(m_state), QQuickWindow::NoStage);
        window->update();
    }
    Q_EMIT releasedChanged();
}

} // namespace kv

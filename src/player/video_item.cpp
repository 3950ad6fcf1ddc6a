/*
 * Draws a video controller's player into a framebuffer object for the scene graph. The renderer's
 * synchronize copies the controller's shared render state and records the item's window. Its
 * render then works on that state under its mutex: it makes the render context on first use, draws
 * mpv's frame, clears to black when blank or when nothing was drawn, and frees a released
 * controller's context when that is due. Frame counts go back to the controller and the item
 * through queued calls. The cover and shape settings are passed to the player as mpv properties.
 */
#include "video_item.h"

#include "mpv_names.h"
#include "player.h"
#include "render_state_p.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <mpv/render_gl.h>

namespace kv {

namespace {

class VideoRenderer : public QQuickFramebufferObject::Renderer {
public:
    void synchronize(QQuickFramebufferObject *item) override {
        auto *video = static_cast<VideoItem *>(item);
        m_item = video;
        // Taken here, while the interface thread waits, so that render never touches the item
        // itself.
        m_state = video->renderState();
        if (m_state) {
            std::lock_guard lock(m_state->mutex);
            // release() uses this window to schedule the job that frees the render context.
            m_state->window = video->window();
        }
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override {
        return new QOpenGLFramebufferObject(size);
    }

    void render() override {
        QOpenGLContext *gl = QOpenGLContext::currentContext();
        bool drawn = false;
        bool newFrame = false;
        if (m_state && gl) {
            std::lock_guard lock(m_state->mutex);
            if (m_state->released) {
                // A released state draws nothing; its context is freed only when no wait holds it
                // and this is the OpenGL context it was made in.
                if (m_state->freeDueLocked(gl)) m_state->freeContextLocked();
            } else if (m_state->ensureContextLocked()) {
                // The update flag tells whether mpv has a new frame; only new frames are counted
                // below.
                newFrame = mpv_render_context_update(m_state->ctx) & MPV_RENDER_UPDATE_FRAME;
                QOpenGLFramebufferObject *target = framebufferObject();
                mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
                int flip = 0;
                mpv_render_param params[] = {
                    {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                    {MPV_RENDER_PARAM_FLIP_Y, &flip},
                    {MPV_RENDER_PARAM_INVALID, nullptr},
                };
                drawn = mpv_render_context_render(m_state->ctx, params) >= 0;
            }
        }
        // Blank: mpv's frame was taken (the core does not wait on it) but black is shown.
        const bool blank = m_state && m_state->blank.load();
        // Alpha 0 leaves the item transparent when nothing was drawn; alpha 1 gives opaque black
        // while blank.
        if ((!drawn || blank) && gl) {
            framebufferObject()->bind();
            gl->functions()->glClearColor(0, 0, 0, blank ? 1 : 0);
            gl->functions()->glClear(GL_COLOR_BUFFER_BIT);
        }
        // Counts a frame only when it is new, was drawn and is shown.
        if (drawn && newFrame && !blank) {
            m_state->frames.fetch_add(1);
            m_state->notifyTarget("frameRendered");
            if (m_item)
                QMetaObject::invokeMethod(m_item.data(), &VideoItem::noteFrameRendered, Qt::QueuedConnection);
        }
    }

private:
    std::shared_ptr<detail::RenderState> m_state;
    QPointer<VideoItem> m_item;
};

} // namespace

VideoItem::VideoItem(QQuickItem *parent) : QQuickFramebufferObject(parent) {}

VideoItem::~VideoItem() = default;

void VideoItem::setController(VideoController *controller) {
    if (controller == m_controller) return;
    if (m_controller) disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    // The item keeps the shared state, so its renderer can still free the context after the
    // controller is destroyed.
    m_state = controller ? controller->renderState() : nullptr;
    if (controller) {
        connect(controller, &VideoController::frameReady, this, &QQuickItem::update);
        connect(controller, &VideoController::releasedChanged, this, &QQuickItem::update);
        // The renderer frees a released controller's render context on its next frame.
        connect(controller, &QObject::destroyed, this, &QQuickItem::update);
    }
    applyCover();
    update();
    Q_EMIT controllerChanged();
}

void VideoItem::setCover(bool cover) {
    if (cover == m_cover) return;
    m_cover = cover;
    applyCover();
    Q_EMIT coverChanged();
}

void VideoItem::setShape(const QString &shape) {
    if (shape == m_shape) return;
    m_shape = shape;
    applyCover();
    Q_EMIT shapeChanged();
}

void VideoItem::applyCover() {
    Player *player = m_controller ? m_controller->player() : nullptr;
    // A released player takes no properties, so nothing is set.
    if (!player || player->isReleased()) return;
    // Cover or "fill" crops by setting panscan to 1.0, and "stretch" drops the kept aspect. The
    // ratio stays "-1" unless the shape is "16:9" or "4:3".
    const bool crop = m_cover || m_shape == QLatin1String("fill");
    const bool stretch = m_shape == QLatin1String("stretch");
    QString ratio = QStringLiteral("-1");
    if (m_shape == QLatin1String("16:9") || m_shape == QLatin1String("4:3")) ratio = m_shape;
    // A failure is only logged; the item keeps its new setting.
    try {
        player->setRawProperty(QLatin1String(mpv::kPanscan),
                               crop ? QStringLiteral("1.0") : QStringLiteral("0.0"));
        player->setRawProperty(QLatin1String(mpv::kKeepAspect),
                               stretch ? QStringLiteral("no") : QStringLiteral("yes"));
        player->setRawProperty(QLatin1String(mpv::kVideoAspectOverride), ratio);
    } catch (const PlayerError &e) {
        qCWarning(lcPlayer) << "the picture shape cannot be set:" << e.text();
    }
}

QQuickFramebufferObject::Renderer *VideoItem::createRenderer() const {
    return new VideoRenderer;
}

int VideoItem::framesRendered() const {
    return m_frames.load();
}

// Runs on the interface thread through the renderer's queued call.
void VideoItem::noteFrameRendered() {
    m_frames.fetch_add(1);
    Q_EMIT frameRendered();
}

} // namespace kv

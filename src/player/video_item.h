#pragma once
// The video item: shows a video controller's picture in Qt Quick (OpenGL scene graph, as a
// framebuffer object that libmpv renders into). Setting `controller` to another item's controller
// moves the picture without touching the stream.
//
// QML: `import Kestrovane.Player` then `VideoItem { controller: ... }`; the controller comes from
// C++ (a view-model's property).
#include "video_controller.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

namespace kv {

class VideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::VideoController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY frameRendered)
    Q_PROPERTY(bool cover READ cover WRITE setCover NOTIFY coverChanged)
    Q_PROPERTY(QString shape READ shape WRITE setShape NOTIFY shapeChanged)

public:
    explicit VideoItem(QQuickItem *parent = nullptr);
    ~VideoItem() override;

    VideoController *controller() const { return m_controller; }
    void setController(VideoController *controller);
    // Fill the item, cropping the picture (live previews), instead of fitting it whole. Applies
    // to the player shown (its "panscan").
    bool cover() const { return m_cover; }
    void setCover(bool cover);
    // The picture shape of the player shown: "auto" (the stream's own proportions, whole picture),
    // "16:9" and "4:3" (the picture at that shape, whole, in the item: mpv's aspect override),
    // "fill" (proportions kept, the item covered, the overflow cut) and "stretch" (scaled to the
    // item on each axis). Anything else is "auto".
    QString shape() const { return m_shape; }
    void setShape(const QString &shape);
    // Frames this item has drawn.
    int framesRendered() const;

    Renderer *createRenderer() const override;

    // For the renderer (render thread, interface thread blocked).
    std::shared_ptr<detail::RenderState> renderState() const { return m_state; }
    void noteFrameRendered();

Q_SIGNALS:
    void controllerChanged();
    void coverChanged();
    void shapeChanged();
    void frameRendered();

private:
    QPointer<VideoController> m_controller;
    std::shared_ptr<detail::RenderState> m_state;
    std::atomic<int> m_frames{0};
    bool m_cover = false;
    QString m_shape = QStringLiteral("auto");

    void applyCover();
};

} // namespace kv

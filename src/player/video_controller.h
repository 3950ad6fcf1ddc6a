#pragma once
// The video controller: binds one player to the video items that show it and owns the player's
// render context (one per core). Items come and go (full-screen page, watch page, mini player);
// the controller, its render context and the running stream stay, so a hand-over never reopens
// the stream.
//
// The render context is made by the first item that renders in a window's OpenGL context and kept
// until the controller or its player is released (it is then freed on the render thread, before
// the core goes) or that OpenGL context ends. The application has one window, so every item of a
// controller renders in the same context.
#include "player.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

class QQuickWindow;

namespace kv {

namespace detail {
struct RenderState;
}

class VideoController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A video controller is made in C++ over a player.")
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY frameRendered)
    Q_PROPERTY(bool blank READ blank NOTIFY blankChanged)

public:
    // Decodes in hardware when `hardwareDecoding` (and the machine can), else in software.
    explicit VideoController(Player *player, bool hardwareDecoding = true, QObject *parent = nullptr);
    ~VideoController() override;

    Player *player() const { return m_player; }
    bool hardwareDecoding() const { return m_hardwareDecoding; }
    // Frames drawn into any item so far.
    int framesRendered() const;
    // True while a render context exists.
    bool hasRenderContext() const;
    bool isReleased() const { return m_released; }

    // While blank, the bound items show black instead of the player's picture, so that a stream
    // that failed leaves no frozen frame of what played before; the player's frames are still
    // taken (and dropped) meanwhile.
    bool blank() const;
    void setBlank(bool blank);

    // Lets the render context and the core go (also when the player is released).
    void release();

    std::shared_ptr<detail::RenderState> renderState() const { return m_state; }

Q_SIGNALS:
    // mpv has a new frame for the bound items.
    void frameReady();
    // An item drew a new frame.
    void frameRendered();
    void releasedChanged();
    void blankChanged();

private:
    QPointer<Player> m_player;
    bool m_hardwareDecoding;
    bool m_released = false;
    std::shared_ptr<detail::RenderState> m_state;
};

} // namespace kv

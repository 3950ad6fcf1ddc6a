#pragma once
// One settings page in a window of its own (settings_page_window.h), for the tests that drive a
// page by keys and the mouse and read what it stored.
#include "settings_page_window.h"

namespace kv::test {

struct StandalonePage : SettingsPageWindow {
    // `file`: the page's file in the module ("PlaybackPage.qml").
    StandalonePage(StateFixture &f, const QString &file, QSize size = QSize(1280, 720), bool tv = false)
        : SettingsPageWindow(f, file, size, tv) {}

    // The object name of the focused item itself.
    QString focusedName() const {
        QQuickItem *f = focused();
        return f ? f->objectName() : QString();
    }
    QString toast() const {
        QQuickItem *bar = find(QStringLiteral("messageBar"));
        return bar && bar->isVisible() ? bar->property("text").toString() : QString();
    }
    void type(const QString &text) { typeText(text); }
    // The item's rectangle in the window.
    static QRectF sceneRect(QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // Whether the whole item shows inside the window and inside every clipping item around it.
    bool wholeOnScreen(QQuickItem *item) const {
        QRectF r = sceneRect(item);
        if (!QRectF(QPointF(0, 0), window.size()).contains(r)) return false;
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
            if (p->clip() && !sceneRect(p).adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) return false;
        return true;
    }
};

} // namespace kv::test

#pragma once
// The Cast sheet's logic: what the process's Cast controller shows (the device search, the
// devices, the casting row, the error), and the sheet's actions on it. It holds the stream the
// sheet was opened for; a device chosen in the list is sent that stream, and `started` tells the
// player page that casting began. The controller outlives the sheet: closing the sheet changes
// nothing of the casting.
#include "cast/cast_controller.h"
#include "util/task_scope.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class CastSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The stream the sheet casts (set by the page that opens it).
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY streamChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY streamChanged FINAL)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY streamChanged FINAL)
    Q_PROPERTY(QString poster READ poster WRITE setPoster NOTIFY streamChanged FINAL)

    Q_PROPERTY(bool scanning READ scanning NOTIFY changed FINAL)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
    Q_PROPERTY(bool casting READ casting NOTIFY changed FINAL)
    Q_PROPERTY(bool paused READ paused NOTIFY changed FINAL)
    Q_PROPERTY(QString castingName READ castingName NOTIFY changed FINAL)
    Q_PROPERTY(QString castingTitle READ castingTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    // Each device as {name, address, selected}, in the order found.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed FINAL)
    Q_PROPERTY(bool noDevices READ noDevices NOTIFY changed FINAL)

public:
    explicit CastSheetModel(QObject *parent = nullptr);
    ~CastSheetModel() override;

    // By default the process's controller.
    void setController(CastController *controller);
    CastController *controller() const { return m_controller; }

    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool live() const { return m_live; }
    void setLive(bool live);
    QString poster() const { return m_poster; }
    void setPoster(const QString &poster);

    bool scanning() const;
    bool connecting() const;
    bool busy() const { return scanning() || connecting(); }
    bool casting() const;
    bool paused() const;
    QString castingName() const;
    QString castingTitle() const;
    QString error() const;
    QVariantList devices() const;
    bool noDevices() const;

    // A device search (not awaited).
    Q_INVOKABLE void scan();
    // Casts the sheet's stream to the device at that position of `devices`; nothing while
    // connecting. `started` follows when the media was sent.
    Q_INVOKABLE void play(int index);
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void streamChanged();
    void changed();
    void started();

private:
    QCoro::Task<> playTask(CastDevice device);

    QPointer<CastController> m_controller;
    QMetaObject::Connection m_link;
    QString m_url;
    QString m_title;
    bool m_live = false;
    QString m_poster;
    TaskScope m_scope;
};

} // namespace kv

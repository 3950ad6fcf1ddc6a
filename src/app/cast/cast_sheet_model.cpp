/*
 * Bridges the Cast sheet to a CastController: setters store the stream to send, getters query the
 * controller on each read and fall back to empty or false without one, and the controller's
 * changed signal is forwarded as the model's own. Actions start controller tasks without awaiting
 * them; play runs through a coroutine held in the task scope and emits started only when sending
 * succeeded.
 */
#include "cast_sheet_model.h"
#include "util/unhandled.h"

#include <QVariantMap>

namespace kv {

CastSheetModel::CastSheetModel(QObject *parent) : QObject(parent) { setController(&CastController::instance()); }

CastSheetModel::~CastSheetModel() { m_scope.disarm(); }

void CastSheetModel::setController(CastController *controller) {
    if (m_controller == controller) return;
    // Drops the forwarding from the previous controller so its changes no longer reach this sheet;
    // changed is emitted either way, since every controller-backed property may now read
    // otherwise.
    disconnect(m_link);
    m_controller = controller;
    if (controller) m_link = connect(controller, &CastController::changed, this, &CastSheetModel::changed);
    Q_EMIT changed();
}

void CastSheetModel::setUrl(const QString &url) {
    if (m_url == url) return;
    m_url = url;
    Q_EMIT streamChanged();
}

void CastSheetModel::setTitle(const QString &title) {
    if (m_title == title) return;
    m_title = title;
    Q_EMIT streamChanged();
}

void CastSheetModel::setLive(bool live) {
    if (m_live == live) return;
    m_live = live;
    Q_EMIT streamChanged();
}

void CastSheetModel::setPoster(const QString &poster) {
    if (m_poster == poster) return;
    m_poster = poster;
    Q_EMIT streamChanged();
}

bool CastSheetModel::scanning() const { return m_controller && m_controller->scanning(); }
bool CastSheetModel::connecting() const { return m_controller && m_controller->connecting(); }
bool CastSheetModel::casting() const { return m_controller && m_controller->casting(); }
bool CastSheetModel::paused() const { return m_controller && m_controller->paused(); }

QString CastSheetModel::castingName() const {
    // casting() has already checked the controller, so the device is read only while a cast is
    // running.
    return casting() ? m_controller->device()->name : QString();
}

QString CastSheetModel::castingTitle() const {
    return casting() ? m_controller->title().value_or(QString()) : QString();
}

QString CastSheetModel::error() const {
    return m_controller ? m_controller->error().value_or(QString()) : QString();
}

QVariantList CastSheetModel::devices() const {
    QVariantList out;
    if (!m_controller) return out;
    // Only the device being cast to is marked selected; while not casting no row is.
    const std::optional<CastDevice> current = casting() ? m_controller->device() : std::nullopt;
    for (const CastDevice &d : m_controller->devices())
        out << QVariantMap{{QStringLiteral("name"), d.name},
                           {QStringLiteral("address"), d.address},
                           {QStringLiteral("selected"), current && *current == d}};
    return out;
}

bool CastSheetModel::noDevices() const {
    // True only once a search has ended empty and without an error, so "no devices" is not claimed
    // during a scan or over an error.
    return m_controller && !m_controller->scanning() && m_controller->devices().isEmpty() && !m_controller->error();
}

void CastSheetModel::scan() {
    if (m_controller) startDetached(m_controller->scan());
}

void CastSheetModel::play(int index) {
    // A tap while connecting, or an index outside the current device list, is ignored; the device
    // is passed by value, so the task holds its own copy.
    if (!m_controller || m_controller->connecting() || index < 0 || index >= m_controller->devices().size()) return;
    startDetached(playTask(m_controller->devices().at(index)));
}

QCoro::Task<> CastSheetModel::playTask(CastDevice device) {
    QPointer<CastController> controller = m_controller;
    // An empty poster string is sent as no poster at all.
    const std::optional<QString> poster = m_poster.isEmpty() ? std::nullopt : std::optional<QString>(m_poster);
    auto playing = m_scope.guard(controller->play(device, m_live, poster, m_title, m_url));
    const bool ok = co_await playing;
    if (ok) Q_EMIT started();
}

void CastSheetModel::togglePause() {
    if (m_controller) m_controller->togglePause();
}

void CastSheetModel::stop() {
    if (m_controller) startDetached(m_controller->stop(true));
}

} // namespace kv

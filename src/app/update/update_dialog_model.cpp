/*
 * Drives the update dialog as a phase machine. setInfo supplies the release and its plain notes.
 * start moves the dialog to Downloading and launches run, which picks an asset, downloads it,
 * installs it, and falls to Failed on an error. Texts and buttons are computed from m_phase on
 * each read, so phaseChanged alone refreshes them. Each run carries a generation number, and
 * results from a superseded run, or from one that ends after the dialog closed or the object went,
 * are dropped.
 */
#include "update_dialog_model.h"
#include "release_notes.h"

#include "l10n/l10n.h"
#include "system/app_info.h"
#include "util/error.h"
#include "util/log.h"
#include "util/unhandled.h"

#include <QVariantMap>
#include <algorithm>

namespace kv {

namespace {

// One entry of the buttons list; QML reads these four keys, and act() receives the key back.
QVariantMap button(const QString &key, const QString &label, bool main, bool focused) {
    return {
        {QStringLiteral("key"), key},
        {QStringLiteral("label"), label},
        {QStringLiteral("main"), main},
        {QStringLiteral("focused"), focused},
    };
}

} // namespace

UpdateDialogModel::UpdateDialogModel(QObject *parent)
    : QObject(parent), m_version(appVersion()), m_host(UpdateHost::current()) {
    // No target means this install cannot update itself, so the dialog opens straight in
    // Unsupported.
    m_phase = m_host.target() ? Ready : Unsupported;
    // Texts are translated on read, so re-emitting phaseChanged is enough to show them in the new
    // language.
    connect(&L10n::instance(), &L10n::languageChanged, this, &UpdateDialogModel::phaseChanged);
}

UpdateDialogModel::~UpdateDialogModel() { m_scope.disarm(); }

void UpdateDialogModel::setInfo(const QVariant &info) {
    // Only an UpdateInfo wrapped as UpdateCheck::available hands it over is accepted; anything
    // else keeps the current release.
    if (info.metaType() != QMetaType::fromType<UpdateInfo>()) {
        qCWarning(lcApp) << "the update dialog was given no release";
        return;
    }
    setInfo(info.value<UpdateInfo>());
}

void UpdateDialogModel::setInfo(const UpdateInfo &info) {
    m_info = info;
    m_notes = plainNotes(info.notes);
    Q_EMIT infoChanged();
    Q_EMIT phaseChanged();
}

void UpdateDialogModel::setHost(UpdateHost host) {
    m_host = std::move(host);
    // Once a download has started, or in Downloading, Installing or Failed, the phase is kept; the
    // new host takes effect at the next start.
    if (!m_started && (m_phase == Ready || m_phase == Unsupported)) setPhase(m_host.target() ? Ready : Unsupported);
}

void UpdateDialogModel::setVersion(const QString &version) {
    m_version = version;
    Q_EMIT phaseChanged();
}

QString UpdateDialogModel::title() const {
    return kv::trf(QStringLiteral("Version {version} is available"), {{QStringLiteral("version"), m_info.version}});
}

QString UpdateDialogModel::message() const {
    switch (m_phase) {
    case Ready:
        return kv::trf(QStringLiteral("You have {version}. The update is downloaded and installed here, without "
                                  "opening a browser."),
                   {{QStringLiteral("version"), m_version}});
    case Downloading:
        return kv::trf(QStringLiteral("Downloading {version}"), {{QStringLiteral("version"), m_info.version}});
    case Installing: return kv::tr(QStringLiteral("Installing. Kestrovane closes and opens again by itself."));
    case Failed: return kv::tr(QStringLiteral("The update did not install.")) + u'\n' + m_error;
    case Unsupported:
        return kv::tr(QStringLiteral("This version of Kestrovane is updated by whatever installed it (the web page "
                                 "itself, or the App Store / TestFlight on Apple devices), not from inside the app."));
    }
    return {};
}

QString UpdateDialogModel::notesHeading() const { return kv::tr(QStringLiteral("What's new")); }

QVariantList UpdateDialogModel::buttons() const {
    switch (m_phase) {
    case Ready:
        return {button(QStringLiteral("later"), kv::tr(QStringLiteral("Later")), false, false),
                button(QStringLiteral("update"), kv::tr(QStringLiteral("Update now")), true, true)};
    case Downloading: return {button(QStringLiteral("cancel"), kv::tr(QStringLiteral("Cancel")), false, true)};
    case Installing: return {};
    case Failed:
        return {button(QStringLiteral("close"), kv::tr(QStringLiteral("Close")), false, true),
                button(QStringLiteral("retry"), kv::tr(QStringLiteral("Try again")), true, false)};
    case Unsupported: return {button(QStringLiteral("close"), kv::tr(QStringLiteral("Close")), true, true)};
    }
    return {};
}

QString UpdateDialogModel::amount() const { return downloadAmount(m_received, m_total); }

double UpdateDialogModel::fraction() const {
    // A total below 1 means unknown, which also avoids a division by zero; the clamp caps an
    // overshoot, so 60 of 50 bytes gives 1.0.
    if (m_total < 1) return 0;
    return std::clamp(double(m_received) / double(m_total), 0.0, 1.0);
}

void UpdateDialogModel::setPhase(Phase phase) {
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void UpdateDialogModel::fail(const QString &text) {
    m_error = text;
    setPhase(Failed);
}

void UpdateDialogModel::showPhase(Phase phase, qint64 received, qint64 total, const QString &error) {
    m_received = received;
    m_total = total;
    m_error = error;
    Q_EMIT progressChanged();
    setPhase(phase);
}

void UpdateDialogModel::start() {
    // Failed may start again ("Try again"), but a closed dialog, or one without a target, never
    // does.
    if (m_closed || !m_host.target() || m_phase == Downloading || m_phase == Installing) return;
    m_started = true;
    m_error.clear();
    m_received = 0;
    m_total = 0;
    Q_EMIT progressChanged();
    setPhase(Downloading);
    // Raising the generation makes an earlier run's late progress or result fail current(), so
    // only this run updates the dialog.
    startDetached(run(++m_generation));
}

QCoro::Task<> UpdateDialogModel::run(int generation) {
    const TaskScope::Token alive = m_scope.token();
    // The host is copied so that a later setHost does not change where this run downloads or
    // installs.
    const UpdateHost host = m_host;
    const std::optional<UpdateTarget> target = host.target();
    if (!target) co_return;
    // Only assets that are signed and served over https (the download refuses one without a
    // published digest).
    const std::optional<UpdateAsset> asset = pickAsset(m_info.offeredAssets(), *target);
    if (!asset) {
        fail(kv::tr(QStringLiteral("This release has no download for this device yet.")));
        co_return;
    }
    const QString version = m_info.version;

    QString file;
    try {
        // alive stops reports once this object is destroyed, and current() stops them once the
        // dialog is closed or restarted.
        DownloadProgress onProgress = [this, alive, generation](qint64 received, qint64 total) {
            if (alive.gone() || !current(generation)) return;
            m_received = received;
            m_total = total;
            Q_EMIT progressChanged();
        };
        QCoro::Task<QString> downloading = downloadUpdate(*asset, m_cancel, host.downloadDir, onProgress, m_options);
        file = co_await downloading;
    } catch (const UpdateCancelled &) {
        // When cancel() already closed the dialog, this close() returns at once.
        if (!alive.gone()) close();
        co_return;
    } catch (const std::exception &e) {
        // A failure of a run that is no longer current stays silent, so a restarted or closed
        // dialog does not flip to Failed.
        if (alive.gone() || !current(generation)) co_return;
        logFailure(lcApp(), QStringLiteral("the update did not download"));
        fail(errorText(e));
        co_return;
    }
    // Closed meanwhile: the verified file stays in the download folder, nothing is installed.
    if (alive.gone() || !current(generation)) co_return;
    // Installing shows no button and back() ignores it, so the dialog offers no way out while the
    // install runs.
    setPhase(Installing);
    try {
        QCoro::Task<> installing = SelfUpdate::install(file, *asset, version, host);
        co_await installing;
    } catch (const std::exception &e) {
        if (alive.gone() || !current(generation)) co_return;
        logFailure(lcApp(), QStringLiteral("the update did not install"));
        fail(errorText(e));
    }
}

void UpdateDialogModel::cancel() {
    if (m_closed) return;
    // The dialog closes right away; the run's UpdateCancelled handler then finds it already
    // closed.
    m_cancel.cancel();
    close();
}

void UpdateDialogModel::close() {
    if (m_closed) return;
    // m_closed is set before the emit, so closed fires once even if a handler calls close again,
    // and current() turns false for every run.
    m_closed = true;
    Q_EMIT closed();
}

void UpdateDialogModel::act(const QString &key) {
    // Unknown keys are ignored.
    if (key == u"update" || key == u"retry") start();
    else if (key == u"cancel") cancel();
    else if (key == u"later" || key == u"close") close();
}

void UpdateDialogModel::back() {
    switch (m_phase) {
    case Ready:
    case Failed:
    case Unsupported: close(); break;
    case Downloading: cancel(); break;
    case Installing: break;
    }
}

} // namespace kv

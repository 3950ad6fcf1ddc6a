#pragma once
// The update dialog: a newer release's notes, then its download with progress and cancel, its
// verification and its install, each step and its failure told in one dialog.
//
// Phases: `Ready` (the notes; "Later" and "Update now"), `Downloading` (progress; "Cancel"),
// `Installing` (the install script runs and the application quits by itself; no button),
// `Failed` (the failure's text; "Close" and "Try again") and `Unsupported` (this install is
// updated by whatever installed it; "Close"). An install that cannot update itself (no target)
// opens in `Unsupported`.
//
// The dialog closes itself (`closed`) on "Later", "Close", "Cancel" and Back. A download that is
// still running when the dialog closes (or when this object goes) finishes on its own, leaving its
// file in the download folder, and changes nothing any more; a cancelled one stops at once and
// leaves nothing behind.
#include "update/self_update.h"
#include "update/update_check.h"
#include "util/task_scope.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class UpdateDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The release to install: a kv::UpdateInfo as UpdateCheck::available hands it over.
    Q_PROPERTY(QVariant info READ info WRITE setInfo NOTIFY infoChanged FINAL)
    Q_PROPERTY(kv::UpdateDialogModel::Phase phase READ phase NOTIFY phaseChanged FINAL)
    // Translated: "Version {version} is available".
    Q_PROPERTY(QString title READ title NOTIFY phaseChanged FINAL)
    // Translated: the phase's text (in Failed, "The update did not install.", a line feed and the
    // failure's text).
    Q_PROPERTY(QString message READ message NOTIFY phaseChanged FINAL)
    // The plain notes (plainNotes); shown under "What's new" in Ready when not empty.
    Q_PROPERTY(QString notes READ notes NOTIFY infoChanged FINAL)
    Q_PROPERTY(QString notesHeading READ notesHeading NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY phaseChanged FINAL)
    // The buttons of the phase, left to right: maps {key, label (translated), main, focused}; `act`
    // takes the key.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY phaseChanged FINAL)
    // The running download, in bytes (total 0 while unknown).
    Q_PROPERTY(double received READ receivedBytes NOTIFY progressChanged FINAL)
    Q_PROPERTY(double total READ totalBytes NOTIFY progressChanged FINAL)
    // Under the bar: downloadAmount(received, total).
    Q_PROPERTY(QString amount READ amount NOTIFY progressChanged FINAL)
    // received / total within 0 to 1; 0 while the total is unknown (then `indeterminate`).
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool isClosed READ isClosed NOTIFY closed FINAL)

public:
    enum Phase { Ready, Downloading, Installing, Failed, Unsupported };
    Q_ENUM(Phase)

    explicit UpdateDialogModel(QObject *parent = nullptr);
    ~UpdateDialogModel() override;

    QVariant info() const { return QVariant::fromValue(m_info); }
    void setInfo(const QVariant &info);
    void setInfo(const UpdateInfo &info);
    const UpdateInfo &updateInfo() const { return m_info; }
    Phase phase() const { return m_phase; }
    QString title() const;
    QString message() const;
    QString notes() const { return m_notes; }
    QString notesHeading() const;
    QString error() const { return m_error; }
    QVariantList buttons() const;
    qint64 received() const { return m_received; }
    qint64 total() const { return m_total; }
    double receivedBytes() const { return double(m_received); }
    double totalBytes() const { return double(m_total); }
    QString amount() const;
    double fraction() const;
    bool indeterminate() const { return m_total < 1; }
    bool isClosed() const { return m_closed; }

    // "Update now" and "Try again": a fresh download of the asset for this install, then its
    // install. Nothing without a target, while one runs or once closed.
    Q_INVOKABLE void start();
    // "Cancel": stops the download at once (its partial file is removed) and closes.
    Q_INVOKABLE void cancel();
    // "Later" and "Close": closes; a download that runs goes on by itself.
    Q_INVOKABLE void close();
    // A button of `buttons` by its key.
    Q_INVOKABLE void act(const QString &key);
    // Back: the phase's way out ("Later", "Cancel" or "Close"); nothing while installing.
    Q_INVOKABLE void back();

    // Where and how this application updates (UpdateHost::current() unless replaced); setting it
    // before the first start also settles whether the dialog opens in Unsupported.
    const UpdateHost &host() const { return m_host; }
    void setHost(UpdateHost host);
    // How downloads are made (tests trust their own server and key).
    void setDownloadOptions(DownloadOptions options) { m_options = std::move(options); }
    // The running version shown in Ready; appVersion() unless replaced.
    QString version() const { return m_version; }
    void setVersion(const QString &version);
    // Puts the dialog in a phase without running anything (the pictures of the dialog).
    void showPhase(Phase phase, qint64 received = 0, qint64 total = 0, const QString &error = {});

Q_SIGNALS:
    void infoChanged();
    void phaseChanged();
    void progressChanged();
    // The dialog is to close; once.
    void closed();

private:
    QCoro::Task<> run(int generation);
    void setPhase(Phase phase);
    void fail(const QString &text);
    // True when a step of the run `generation` may still change this dialog.
    bool current(int generation) const { return !m_closed && generation == m_generation; }

    UpdateInfo m_info;
    QString m_notes;
    QString m_version;
    UpdateHost m_host;
    DownloadOptions m_options;
    UpdateCancel m_cancel;
    Phase m_phase = Ready;
    QString m_error;
    qint64 m_received = 0;
    qint64 m_total = 0;
    int m_generation = 0;
    bool m_started = false;
    bool m_closed = false;
    TaskScope m_scope;
};

} // namespace kv

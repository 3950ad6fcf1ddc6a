#pragma once
// The play options sheet shown before a film starts: where to start (the resume position or the
// beginning), which copy to play when the library holds several, and, for this play only, the
// audio language, the subtitles and the speed. PlayOptionsState holds the choices and their
// rules apart from any view; PlayOptionsModel is its view-model (items by key, the settings'
// speed), and gives the sheet's result as a plain map:
//   {"itemKey": string, "startMs": number (-1: from the beginning), "audio": string ("": as in
//    Settings), "subtitle": string ("": as in Settings or Off), "subsOn": -1 as in Settings,
//    0 Off, 1 a language, "speed": number (0: as in Settings)}
// Nothing chosen here is saved.
#include "models/media.h"
#include "playback/play_choices.h"
#include "sheet_models.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

namespace kv {

namespace playopts {

// A language offered for audio and subtitles: its English name and the code list handed to the
// engine as its preferred languages.
struct Language {
    QString name;
    QString codes;
};
// English, Spanish, French, ... Hindi, in the sheet's order.
const QList<Language> &languages();
// 0.75, 1.0, 1.25, 1.5, 2.0.
const QList<double> &speeds();
// The number in decimal notation with at least one decimal and "×": 1.0×, 1.25×.
QString speedText(double speed);

// The sections, by id.
inline const QString kStart = QStringLiteral("start");
inline const QString kCopy = QStringLiteral("copy");
inline const QString kAudio = QStringLiteral("audio");
inline const QString kSubtitles = QStringLiteral("subtitles");
inline const QString kSpeed = QStringLiteral("speed");

struct Chip {
    QString label;
    bool chosen = false;
    bool operator==(const Chip &) const = default;
};

struct Section {
    QString id;
    QString title; // upper case, translated
    QList<Chip> chips;
};

} // namespace playopts

class PlayOptionsState {
public:
    using Ms = std::chrono::milliseconds;

    // `versions`: the other copies of the same title, in their order (may be empty).
    PlayOptionsState(MediaItem film, std::optional<Ms> resume, ItemList versions);

    // The sections shown, in order: START (only with a resume position), COPY (only with other
    // copies), AUDIO, SUBTITLES and SPEED; `settingsSpeed` is the speed setting.
    QList<playopts::Section> sections(double settingsSpeed) const;
    // Chooses the chip at `index` of a section; false when there is no such chip.
    bool choose(const QString &section, int index);

    // The play resumes: from the resume position, on the film the sheet was opened for.
    bool resumes() const;
    // "Resume" or "Play" (translated).
    QString playLabel() const;
    const MediaItem &item() const;
    // The resume position when the play resumes, else none (from the beginning).
    std::optional<Ms> start() const;
    PlayChoices choices() const;
    // The result as the view hands it on (see the top of this file).
    QVariantMap request() const;

    const MediaItem &film() const { return m_copies.front(); }
    const std::optional<Ms> &resume() const { return m_resume; }
    int copyCount() const { return int(m_copies.size()); }

private:
    QList<MediaItem> m_copies; // the film first, then the other copies
    std::optional<Ms> m_resume;
    int m_copy = 0;
    bool m_fromResume = false;
    std::optional<QString> m_audio;
    std::optional<QString> m_subtitle; // "off" or a code list
    std::optional<double> m_speed;
};

// The choices and the start of a result map (what the film page hands to the router).
PlayChoices playChoicesOf(const QVariantMap &request);
std::optional<std::chrono::milliseconds> playStartOf(const QVariantMap &request);

class PlayOptionsModel : public kv::SheetModelBase {
    Q_OBJECT
    QML_ELEMENT
    // The resume position in milliseconds; below 0: none.
    Q_PROPERTY(double resumeMs READ resumeMs WRITE setResumeMs NOTIFY changed FINAL)
    // The item keys of the other copies, in order (keys the library does not hold are left out).
    Q_PROPERTY(QStringList versionKeys READ versionKeys WRITE setVersionKeys NOTIFY changed FINAL)
    // [{id, title, chips: [{label, chosen}]}] in the sheet's order.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed FINAL)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed FINAL)
    Q_PROPERTY(bool resumes READ resumes NOTIFY changed FINAL)

public:
    explicit PlayOptionsModel(QObject *parent = nullptr);

    double resumeMs() const { return m_resumeMs; }
    void setResumeMs(double ms);
    QStringList versionKeys() const { return m_versionKeys; }
    void setVersionKeys(const QStringList &keys);
    // Sets the other copies themselves (C++ callers and tests); the choices start again.
    void setVersions(ItemList versions);

    QVariantList sections() const;
    QString playLabel() const;
    bool resumes() const;
    const std::optional<PlayOptionsState> &state() const { return m_state; }

    Q_INVOKABLE void choose(const QString &section, int index);
    // The result of pressing Play; an empty map while no film is set.
    Q_INVOKABLE QVariantMap request() const;

protected:
    void refresh() override;

private:
    void rebuild();
    void watchSettings();
    double settingsSpeed() const;

    double m_resumeMs = -1;
    QStringList m_versionKeys;
    ItemList m_versions;
    bool m_versionsGiven = false; // setVersions: the keys are not looked up
    QString m_builtFor;            // the inputs the state was made for
    std::optional<PlayOptionsState> m_state;
    QPointer<SettingsState> m_watched;
    QMetaObject::Connection m_settingsConn;
};

} // namespace kv

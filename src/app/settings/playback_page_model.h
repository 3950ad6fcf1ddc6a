#pragma once
// The Playback and Subtitles pages of the settings: which rows they show, the options of each
// choice row, the values in force and the writes. Neither page keeps anything of its own: every
// change goes to the settings at once, and the values follow the settings' notifications.
#include "state/settings_state.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace playbackpage {

// The languages the audio and subtitle rows offer, in order: {value, label}, the value being the
// language codes the player tries, joined by commas ("" for automatic).
QVariantList languageOptions();
// The rows of the Playback page, top to bottom: key (the setting, or the header's own key), kind
// ("header", "switch", "choice", "shaders"), title and subtitle (English), icon and, for a choice
// row, its options [{value, label}] with the values in the setting's own type.
QVariantList rows();

} // namespace playbackpage

class PlaybackPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY changed FINAL)
    // The table (playbackpage::rows()); it never changes, so the rows stay while values change.
    Q_PROPERTY(QVariantList rows READ rows CONSTANT FINAL)
    // The value in force of every switch and choice row, by key.
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed FINAL)
    // How many shaders the player runs.
    Q_PROPERTY(int shaderCount READ shaderCount NOTIFY changed FINAL)

public:
    explicit PlaybackPageModel(QObject *parent = nullptr);

    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);
    QVariantList rows() const { return m_rows; }
    QVariantMap values() const;
    int shaderCount() const;

    // Stores a row's new value; false (and nothing stored) for a key the page does not show or a
    // value its setting cannot take.
    Q_INVOKABLE bool store(const QString &key, const QVariant &value);

Q_SIGNALS:
    void changed();

private:
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_conn;
    QVariantList m_rows;
    QStringList m_keys;
};

namespace subtitlespage {

// The colours offered, as 32-bit ARGB, in order: white, yellow, cyan, light green, orange, pink.
QList<qint64> swatches();

} // namespace subtitlespage

class SubtitlesPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY changed FINAL)
    // One map per colour: argb (the stored number) and color.
    Q_PROPERTY(QVariantList swatches READ swatchList CONSTANT FINAL)
    Q_PROPERTY(double size READ size NOTIFY changed FINAL)
    Q_PROPERTY(double bottom READ bottom NOTIFY changed FINAL)
    Q_PROPERTY(bool bold READ bold NOTIFY changed FINAL)
    Q_PROPERTY(bool background READ background NOTIFY changed FINAL)
    // The slider titles' values: "36", "48 px".
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY changed FINAL)
    Q_PROPERTY(QString bottomText READ bottomText NOTIFY changed FINAL)
    // The preview: the text colour, its size (the subtitle size × 0.6) and its weight.
    Q_PROPERTY(QColor color READ color NOTIFY changed FINAL)
    Q_PROPERTY(double previewSize READ previewSize NOTIFY changed FINAL)
    Q_PROPERTY(int previewWeight READ previewWeight NOTIFY changed FINAL)
    // The swatch of the colour in force; -1 when it is none of them.
    Q_PROPERTY(int colorIndex READ colorIndex NOTIFY changed FINAL)

public:
    explicit SubtitlesPageModel(QObject *parent = nullptr);

    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);
    QVariantList swatchList() const;
    double size() const;
    double bottom() const;
    bool bold() const;
    bool background() const;
    QString sizeText() const;
    QString bottomText() const;
    QColor color() const;
    double previewSize() const { return size() * 0.6; }
    int previewWeight() const { return bold() ? 700 : 400; }
    int colorIndex() const;

    Q_INVOKABLE void setSize(double size);
    Q_INVOKABLE void setBottom(double bottom);
    // The colour of the swatch at `index` (out of range: nothing).
    Q_INVOKABLE void chooseColor(int index);
    Q_INVOKABLE void setBold(bool on);
    Q_INVOKABLE void setBackground(bool on);

Q_SIGNALS:
    void changed();

private:
    // A value its setting cannot take (not a number) is not stored.
    void write(const char *key, const QVariant &value);

    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_conn;
};

} // namespace kv

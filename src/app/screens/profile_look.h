#pragma once
// How a profile is drawn and entered: the colour of its avatar (from its id alone, so that a
// renamed profile keeps it), the initial on the avatar, and the hint of the PIN request that
// guards the switch to it.
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kv {

class ProfilesState;

class ProfileLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The six avatar colours, in order.
    static const QColor palette[6];

    static ProfileLook *create(QQmlEngine *, QJSEngine *);

    // The sum of the id's UTF-16 code units, modulo 6, picks the colour.
    Q_INVOKABLE static QColor avatarColor(const QString &profileId);
    // The first whole grapheme of the trimmed name, upper-cased; "?" for a blank name.
    Q_INVOKABLE static QString initial(const QString &name);
    // The hint of the PIN request before switching to the profile: "<name> is locked." (as
    // written, in every language) for a locked profile, else the translation of "Leaving a Kids
    // profile needs the PIN.".
    Q_INVOKABLE static QString pinHint(kv::ProfilesState *profiles, const QString &profileId);

private:
    using QObject::QObject;
};

} // namespace kv

#pragma once
// The detail kit's small rules for QML: the cast's initials and the rows a facts table keeps.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class DetailKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // "?" for a blank name; else the first letters of the first and last words, upper-cased.
    Q_INVOKABLE static QString initials(const QString &name);
    // Rows [label, value]: those whose value is there and not blank once trimmed, as given.
    Q_INVOKABLE static QVariantList shownFacts(const QVariantList &rows);
    // What the name dialog gives back for its field: at most 30 characters, trimmed.
    Q_INVOKABLE static QString submittedName(const QString &text);
    // Related titles' tile width: at most 150 px times the poster scale.
    Q_INVOKABLE static double tileWidth(double posterScale) {
        return 150.0 * (posterScale > 0 ? posterScale : 1.0);
    }
};

} // namespace kv

#pragma once
// The process-wide navigation debounce: a second navigation within 700 ms of the last allowed one
// (a double press on a tile, a key repeat) is refused. Read on the core clock's monotonic
// stopwatch, so a change of the wall time never blocks navigation.
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <chrono>

namespace kv {

class NavGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr std::chrono::milliseconds window{700};

    using QObject::QObject;

    // False when the last allowed navigation was less than 700 ms ago and the stopwatch has not
    // gone back since; otherwise records now and gives true.
    static bool allow();
    // Forgets the last navigation (tests).
    static void reset();

    // For QML: the same as allow().
    Q_INVOKABLE bool allowNavigation() const { return allow(); }
};

} // namespace kv

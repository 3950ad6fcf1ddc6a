#pragma once
// Follows the `changed()` signal of a state object known only as a QObject.
#include <QObject>
#include <functional>

namespace kv {

class ChangeRelay : public QObject {
    Q_OBJECT
public:
    ChangeRelay(std::function<void()> callback, QObject *parent)
        : QObject(parent), m_callback(std::move(callback)) {}

public Q_SLOTS:
    void fire() { m_callback(); }

private:
    std::function<void()> m_callback;
};

// Calls `callback` on every `changed()` of `sender` for as long as `context` lives; false when the
// sender has no such signal.
inline bool onChanged(QObject *sender, QObject *context, std::function<void()> callback) {
    if (!sender || sender->metaObject()->indexOfSignal("changed()") < 0) return false;
    auto *relay = new ChangeRelay(std::move(callback), context);
    return bool(QObject::connect(sender, SIGNAL(changed()), relay, SLOT(fire())));
}

} // namespace kv

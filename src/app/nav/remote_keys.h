#pragma once
// The one table of remote keys: which keys activate the focused control, which act as the long
// press, which go back and which move the focus.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kv {

class RemoteKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Action {
        None,
        Activate,  // Enter, keypad Enter, Select, Space: what a tap does
        LongPress, // context menu, info, yellow: the second action, on key-down once
        Back,      // Escape, Back, and Backspace where no text is typed
        MoveLeft,
        MoveRight,
        MoveUp,
        MoveDown,
    };
    Q_ENUM(Action)

    static RemoteKeys *create(QQmlEngine *, QJSEngine *);

    // The action of a key. typing: the focus is in an editable text, where Backspace deletes.
    static Action action(int key, bool typing = false);
    Q_INVOKABLE static int actionOf(int key, bool typing = false) { return action(key, typing); }
    Q_INVOKABLE static bool isActivate(int key) { return action(key) == Activate; }
    Q_INVOKABLE static bool isLongPress(int key) { return action(key) == LongPress; }
    Q_INVOKABLE static bool isBack(int key, bool typing = false) { return action(key, typing) == Back; }
    Q_INVOKABLE static bool isArrow(int key);
    // The keys that turn a TV text display into an editable field: Select, Enter, keypad Enter
    // (Space does not, so that it can be typed).
    Q_INVOKABLE static bool isEditStart(int key);

private:
    using QObject::QObject;
};

} // namespace kv

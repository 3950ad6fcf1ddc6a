/*
 * Maps key codes to remote actions through one constant table, searched in order, with Backspace
 * left out while typing so that it deletes text. The QML singleton is one object for every engine,
 * held by C++.
 */
#include "nav/remote_keys.h"

#include <QQmlEngine>

namespace kv {

namespace {
struct KeyRow {
    int key;
    RemoteKeys::Action action;
};

// Keypad Enter arrives as Key_Enter (with the keypad modifier), the main Enter as Key_Return.
constexpr KeyRow kTable[] = {
    {Qt::Key_Return, RemoteKeys::Activate},  {Qt::Key_Enter, RemoteKeys::Activate},
    {Qt::Key_Select, RemoteKeys::Activate},  {Qt::Key_Space, RemoteKeys::Activate},
    {Qt::Key_Menu, RemoteKeys::LongPress},   {Qt::Key_Info, RemoteKeys::LongPress},
    {Qt::Key_Yellow, RemoteKeys::LongPress}, {Qt::Key_Escape, RemoteKeys::Back},
    {Qt::Key_Back, RemoteKeys::Back},        {Qt::Key_Backspace, RemoteKeys::Back},
    {Qt::Key_Left, RemoteKeys::MoveLeft},    {Qt::Key_Right, RemoteKeys::MoveRight},
    {Qt::Key_Up, RemoteKeys::MoveUp},        {Qt::Key_Down, RemoteKeys::MoveDown},
};
} // namespace

RemoteKeys *RemoteKeys::create(QQmlEngine *, QJSEngine *) {
    // The function-local static is built once on first call, and C++ ownership stops a QML engine
    // from deleting it, so every engine gets the same object.
    static RemoteKeys *keys = new RemoteKeys;
    QQmlEngine::setObjectOwnership(keys, QQmlEngine::CppOwnership);
    return keys;
}

RemoteKeys::Action RemoteKeys::action(int key, bool typing) {
    // Checked before the table because the table maps Backspace to Back: action(Key_Backspace,
    // true) gives None, action(Key_Backspace) gives Back.
    if (key == Qt::Key_Backspace && typing) return None;
    for (const KeyRow &row : kTable)
        if (row.key == key) return row.action;
    return None;
}

bool RemoteKeys::isArrow(int key) {
    const Action a = action(key);
    return a == MoveLeft || a == MoveRight || a == MoveUp || a == MoveDown;
}

bool RemoteKeys::isEditStart(int key) {
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace kv

/*
 * Lists the channel edits of the profile as rows for the settings list. rowKeys orders the keys,
 * nameOf and statusOf word each row, and rebuild turns them into maps each time the bound AppState
 * emits changed. The move and undo calls only forward to AppState; nothing here rebuilds after
 * them, so the rows refresh only through that changed connection.
 */
#include "edited_channels_model.h"

#include "state/app_state.h"

namespace kv {

namespace edited {

QStringList rowKeys(const ChannelEdits &edits) {
    // Pinned keys come first, in pin order. An edited key that is also pinned is skipped below, so
    // each key appears once: pins [b] and edits {a, b} give [b, a].
    QStringList keys = edits.pins;
    for (const QString &key : edits.edits.keys())
        if (!edits.pins.contains(key)) keys << key;
    return keys;
}

QString nameOf(const ChannelEdits &edits, const QString &key,
               const std::function<QString(const QString &)> &libraryName) {
    // Any key with an edit takes its title from the edit alone: the new name when set, else
    // providerName, without asking the library.
    if (const ChannelEdit *edit = edits.edits.find(key)) return edit->name ? *edit->name : edit->providerName;
    const QString name = libraryName ? libraryName(key) : QString();
    return name.isEmpty() ? key : name;
}

QString statusOf(const ChannelEdits &edits, const QString &key) {
    QStringList parts;
    const qsizetype place = edits.pins.indexOf(key);
    // place is zero-based, so the first pin reads "Pinned (1)".
    if (place >= 0) parts << QStringLiteral("Pinned (%1)").arg(place + 1);
    if (const ChannelEdit *edit = edits.edits.find(key)) {
        if (edit->hidden) parts << QStringLiteral("Hidden");
        if (edit->name) parts << QStringLiteral("Was \"") + edit->providerName + u'"';
    }
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace edited

EditedChannelsModel::EditedChannelsModel(QObject *parent) : QObject(parent) {}

AppState *EditedChannelsModel::app() const {
    return m_app.data();
}

void EditedChannelsModel::setApp(AppState *app) {
    if (m_app == app) return;
    // Drops the old state's connection first, so a replaced AppState no longer triggers rebuild.
    QObject::disconnect(m_conn);
    m_app = app;
    if (app) m_conn = connect(app, &AppState::changed, this, &EditedChannelsModel::rebuild);
    rebuild();
}

void EditedChannelsModel::rebuild() {
    m_rows.clear();
    AppState *state = m_app.data();
    if (state) {
        const ChannelEdits &edits = state->edits();
        // Captures the raw pointer, which is used only while this rebuild runs.
        const auto libraryName = [state](const QString &key) {
            const MediaItemPtr item = state->_byKey(key);
            return item ? item->name : QString();
        };
        const QStringList keys = edited::rowKeys(edits);
        for (const QString &key : keys) {
            const ChannelEdit *edit = edits.edits.find(key);
            const qsizetype place = edits.pins.indexOf(key);
            QString icon = QStringLiteral("edit");
            // Hidden wins over pinned, which wins over the plain edit icon.
            if (edit && edit->hidden)
                icon = QStringLiteral("visibility_off");
            else if (place >= 0)
                icon = QStringLiteral("push_pin");
            m_rows << QVariantMap{{QStringLiteral("key"), key},
                                  {QStringLiteral("title"), edited::nameOf(edits, key, libraryName)},
                                  {QStringLiteral("status"), edited::statusOf(edits, key)},
                                  {QStringLiteral("icon"), icon},
                                  {QStringLiteral("canUp"), place > 0},
                                  {QStringLiteral("canDown"), place >= 0 && place < edits.pins.size() - 1}};
        }
    }
    // Emitted even when no state is bound, and the rows are then left empty.
    Q_EMIT changed();
}

void EditedChannelsModel::moveUp(const QString &key) {
    if (m_app) m_app->movePinned(key, -1);
}

void EditedChannelsModel::moveDown(const QString &key) {
    if (m_app) m_app->movePinned(key, 1);
}

void EditedChannelsModel::undo(const QString &key) {
    if (m_app) m_app->resetChannel(key);
}

void EditedChannelsModel::undoAll() {
    if (m_app) m_app->resetAllChannelEdits();
}

int EditedChannelsModel::indexOf(const QString &key) const {
    // A linear scan over the row maps by their "key" entry.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].toMap().value(QStringLiteral("key")).toString() == key) return int(i);
    return -1;
}

} // namespace kv

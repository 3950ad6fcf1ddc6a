/*
 * Fetches the short guides of the channels on screen: setOnScreen restarts a single-shot pause,
 * its timeout runs pump, and pump starts up to m_parallel detached fetchOne tasks. Each task that
 * ends in the current generation stores its entries, signals changed and pumps again unless the
 * pause is running.
 */
#include "short_guides.h"

#include "util/unhandled.h"

#include <QLoggingCategory>

namespace kv {

namespace {
Q_LOGGING_CATEGORY(lcGuide, "kv.guide")
} // namespace

ShortGuides::ShortGuides(QObject *parent) : QObject(parent) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(defaultPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &ShortGuides::pump);
}

ShortGuides::~ShortGuides() {
    m_scope.disarm();
}

void ShortGuides::setOnScreen(const ItemList &items) {
    m_onScreen = items;
    m_pause.start();
}

ShortGuides::Status ShortGuides::status(const QString &key) const {
    if (m_done.contains(key)) return Status::done;
    if (m_running.contains(key)) return Status::pending;
    return Status::unknown;
}

void ShortGuides::clear() {
    m_done.clear();
    m_running.clear();
    // Raising the generation makes tasks already under way drop their answers instead of refilling
    // the cleared sets.
    ++m_generation;
}

void ShortGuides::pump() {
    if (!m_fetch) return;
    for (const MediaItemPtr &item : m_onScreen) {
        // With three running and a limit of three, nothing more starts until a task ends and pumps
        // again.
        if (int(m_running.size()) >= m_parallel) return;
        const QString key = item->key();
        if (m_done.contains(key) || m_running.contains(key)) continue;
        m_running.insert(key);
        ++m_started;
        Q_EMIT changed(key);
        startDetached(fetchOne(item));
    }
}

QCoro::Task<> ShortGuides::fetchOne(MediaItemPtr item) {
    const QString key = item->key();
    const quint64 generation = m_generation;
    QList<EpgEntry> entries;
    try {
        QCoro::Task<QList<EpgEntry>> asking = m_scope.guard(m_fetch(*item));
        entries = co_await asking;
    } catch (const TaskScopeGone &) {
        // Rethrown, so a task whose scope went away ends without touching this object; any other
        // failure stores an empty list.
        throw;
    } catch (...) {
        qCInfo(lcGuide) << "a short guide could not be read; the row shows none";
    }
    if (generation != m_generation) co_return;
    m_running.remove(key);
    m_done.insert(key, entries);
    Q_EMIT changed(key);
    // The next rows on screen, unless the list is moving again.
    if (!m_pause.isActive()) pump();
}

} // namespace kv

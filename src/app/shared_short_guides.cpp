/*
 * Finds or makes one ShortGuideQueue per AppState, kept as a named direct child so the state owns
 * it and every later call returns the same queue.
 */
#include "shared_short_guides.h"

#include "state/app_state.h"

#include <QPointer>

namespace kv {

ShortGuideQueue *sharedShortGuides(AppState *app) {
    if (!app) return nullptr;
    static const QString name = QStringLiteral("kv-shared-short-guides");
    if (auto *queue = app->findChild<ShortGuideQueue *>(name, Qt::FindDirectChildrenOnly)) return queue;
    auto *queue = new ShortGuideQueue(
        [state = QPointer<AppState>(app)](MediaItem item) -> QCoro::Task<QList<EpgEntry>> {
            // The guarded pointer lets the fetcher answer an empty list once the state is gone.
            if (!state) co_return QList<EpgEntry>{};
            co_return co_await state->epg(std::move(item));
        },
        nullptr, app);
    queue->setObjectName(name);
    return queue;
}

} // namespace kv

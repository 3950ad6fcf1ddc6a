#include "screen_facts.h"
#include "root_view.h"

namespace kv {

void RootViewFacts::setView(RootView *view) {
    if (m_view == view) return;
    disconnect(m_connection);
    m_view = view;
    if (view) m_connection = connect(view, &RootView::changed, this, &RootViewFacts::linesChanged);
    Q_EMIT viewChanged();
    Q_EMIT linesChanged();
}

QStringList SetupFacts::lines() const {
    QStringList out;
    const RootView *v = view();
    if (!v) return out;
    if (!v->currentSource().isEmpty()) out << QStringLiteral("Source: ") + v->currentSource();
    if (v->loading()) out << QStringLiteral("Loading…");
    if (!v->error().isEmpty()) out << v->error();
    if (out.isEmpty()) out << QStringLiteral("No provider is active.");
    return out;
}

QStringList ShellFacts::lines() const {
    const RootView *v = view();
    if (!v) return {};
    return {
        QStringLiteral("Source: ") + v->currentSource(),
        QStringLiteral("%1 channels, %2 films, %3 series")
            .arg(v->channelCount())
            .arg(v->movieCount())
            .arg(v->seriesCount()),
        v->firstChannels().join(QStringLiteral(", ")),
    };
}

} // namespace kv

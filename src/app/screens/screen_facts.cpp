/*
 * A base class keeps a root view and emits linesChanged whenever that view changes, another view
 * is set or the language changes; subclasses only override lines. SetupFacts builds the setup
 * screen's lines from the view's source, loading flag and error.
 */
#include "screen_facts.h"
#include "l10n/l10n.h"
#include "root_view.h"

namespace kv {

void RootViewFacts::setView(RootView *view) {
    if (m_view == view) return;
    disconnect(m_connection);
    m_view = view;
    if (view) m_connection = connect(view, &RootView::changed, this, &RootViewFacts::linesChanged);
    // The language connection is made on the first setView and kept, so it survives later view
    // switches and is never duplicated.
    if (!m_languageConnection)
        m_languageConnection =
            connect(&L10n::instance(), &L10n::languageChanged, this, &RootViewFacts::linesChanged);
    Q_EMIT viewChanged();
    Q_EMIT linesChanged();
}

QStringList SetupFacts::lines() const {
    QStringList out;
    const RootView *v = view();
    // Without a view there are no lines. Otherwise they come in a fixed order: source, then the
    // loading line, then the error, each only when present.
    if (!v) return out;
    if (!v->currentSource().isEmpty()) out << v->currentSource();
    if (v->loading()) out << L10n::instance().t(QStringLiteral("Loading your library…"));
    if (!v->error().isEmpty()) out << v->error();
    return out;
}

} // namespace kv

// Runs the Qt Quick tests of the channel page and of the edited channels and shader list screens
// (tst_*.qml here) over a real application state showing the demo catalogue, with every QML
// module of the application linked in.
#include "channel_page_model.h"
#include "qml/demo_setup.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"

#include <QQmlEngine>
#include <QtQuickTest>

// What the tests ask of the state.
class ChannelTestSupport : public QObject {
    Q_OBJECT
public:
    explicit ChannelTestSupport(kv::test::StateFixture *f) : m_f(f) {}
    Q_INVOKABLE QString liveKey(int i) const { return m_f->app->shown()->live.at(i)->key(); }
    Q_INVOKABLE bool openChannelPage(int i) {
        return kv::ChannelPageModel::open(m_f->app.get(), m_f->app->shown()->live.at(i)) != nullptr;
    }
    Q_INVOKABLE bool favourite(int i) const { return m_f->app->isFavorite(*m_f->app->shown()->live.at(i)); }
    // Pins channels 0 and 1 and hides channel 2 (remembered by key).
    Q_INVOKABLE void editSome() {
        const kv::ItemList live = m_f->app->shown()->live;
        m_keys = {live.at(0)->key(), live.at(1)->key(), live.at(2)->key()};
        m_f->app->pinChannel(*live.at(0));
        m_f->app->pinChannel(*live.at(1));
        m_f->app->hideChannel(*live.at(2));
    }
    Q_INVOKABLE QStringList editedKeys() const { return m_keys; }
    Q_INVOKABLE QStringList pins() const { return m_f->app->edits().pins; }
    Q_INVOKABLE int editCount() const { return int(m_f->app->edits().edits.size()); }
    Q_INVOKABLE QStringList shaderIds() const {
        QStringList ids;
        for (const kv::ShaderDef &s : m_f->settings->shaders())
            ids << s.id;
        return ids;
    }
    Q_INVOKABLE QStringList enabledShaders() const { return m_f->settings->enabledShaders(); }
    Q_INVOKABLE int customCount() const { return int(m_f->settings->customShaders().size()); }
    Q_INVOKABLE QString customName(int i) const { return m_f->settings->customShaders().at(i).name; }
    Q_INVOKABLE void reset() {
        m_f->app->resetAllChannelEdits();
        if (m_f->app->isFavorite(*m_f->app->shown()->live.at(0)))
            m_f->app->toggleFavorite(*m_f->app->shown()->live.at(0));
        m_f->settings->setShaders(QStringList{}, QStringList{}, QList<kv::ShaderDef>{});
        kv::Pages::instance().closeAll();
    }

private:
    kv::test::StateFixture *m_f;
    QStringList m_keys;
};

class Setup : public kv::test::DemoSetup {
public:
    Setup()
        : DemoSetup("ChannelTest", [](kv::test::StateFixture &f) { return std::make_unique<ChannelTestSupport>(&f); }) {}
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_channel, Setup)
#include "tst_qml_channel.moc"

/*
 * Connects the voice dialog to a speech recogniser. makeVoiceInput builds a VoiceInput, either a
 * test factory's or SpeechVoiceInput over the platform recogniser. VoiceSession::begin starts it
 * once and keeps the latest words and error, and finish ends the session a single time, cancelling
 * the recogniser and emitting the trimmed text. The callbacks hold a QPointer, so input after
 * destruction, closing or finishing is ignored.
 */
#include "voice_input.h"

#include <QPointer>

namespace kv {

namespace {

// A recogniser that is never available: initialize fails and every other call does nothing.
class NoRecognizer final : public SpeechRecognizer {
public:
    bool initialize(std::function<void(const QString &)>) override { return false; }
    void listen(std::function<void(const QString &, bool)>) override {}
    void stop() override {}
    void cancel() override {}
};

VoiceInputFactory &factory() {
    // A function-local static, so one factory is shared by the whole process; an empty one means
    // the real input.
    static VoiceInputFactory f;
    return f;
}

} // namespace

std::shared_ptr<SpeechRecognizer> platformRecognizer() {
    static auto none = std::make_shared<NoRecognizer>();
    return none;
}

SpeechVoiceInput::SpeechVoiceInput(std::shared_ptr<SpeechRecognizer> recognizer)
    : m_recognizer(std::move(recognizer)) {}

QString SpeechVoiceInput::explain(const QString &code) {
    if (code == u"error_no_match" || code == u"error_speech_timeout")
        return QStringLiteral("Nothing was heard. Try again.");
    if (code == u"error_permission")
        return QStringLiteral("Allow the microphone for Kestrovane to use voice search.");
    if (code == u"error_network" || code == u"error_network_timeout")
        return QStringLiteral("Voice search needs an internet connection.");
    return QStringLiteral("Voice search stopped (") + code + QStringLiteral(").");
}

QCoro::Task<bool> SpeechVoiceInput::start(ErrorFn onError, WordsFn onWords) {
    // The shared pointer lets the error lambda keep this callback even if a later start replaces
    // m_onError.
    m_onError = std::make_shared<ErrorFn>(std::move(onError));
    const std::shared_ptr<ErrorFn> told = m_onError;
    try {
        const bool ok = m_recognizer->initialize([told](const QString &code) {
            if (*told) (*told)(explain(code));
        });
        // A failed initialize reports one generic sentence and returns before listen is ever
        // called.
        if (!ok) {
            (*told)(QStringLiteral(
                "Voice search is not available on this device, or the microphone is not allowed."));
            co_return false;
        }
        m_recognizer->listen([onWords](const QString &words, bool final) {
            if (onWords) onWords(words, final);
        });
        co_return true;
    } catch (...) {
        (*told)(QStringLiteral("Voice search is not available on this device."));
        co_return false;
    }
}

QCoro::Task<> SpeechVoiceInput::stop() {
    try {
        m_recognizer->stop();
    } catch (...) {
    }
    co_return;
}

QCoro::Task<> SpeechVoiceInput::cancel() {
    try {
        m_recognizer->cancel();
    } catch (...) {
    }
    co_return;
}

std::unique_ptr<VoiceInput> makeVoiceInput() {
    if (factory()) return factory()();
    return std::make_unique<SpeechVoiceInput>();
}

void setVoiceInputFactory(VoiceInputFactory f) {
    factory() = std::move(f);
}

VoiceSession::VoiceSession(QObject *parent) : QObject(parent) {
    // After Done, the timer waits kDoneWaitMs for final words; on timeout it finishes with the
    // latest words unless something finished first.
    m_doneWait.setSingleShot(true);
    m_doneWait.setInterval(kDoneWaitMs);
    connect(&m_doneWait, &QTimer::timeout, this, [this] {
        if (m_open) finish(m_words);
    });
}

VoiceSession::~VoiceSession() {
    // m_open is cleared first, so callbacks fired during the cancel change nothing.
    m_open = false;
    if (m_input) {
        auto cancelling = m_input->cancel();
        Q_UNUSED(cancelling);
    }
}

bool VoiceSession::available() const {
    if (factory()) return true;
    // With a test factory this is always true; otherwise it probes by initializing the platform
    // recogniser without an error callback.
    return platformRecognizer()->initialize({});
}

void VoiceSession::begin() {
    if (m_input) return;
    m_input = makeVoiceInput();
    run();
}

QCoro::Task<> VoiceSession::run() {
    QPointer<VoiceSession> self(this);
    auto starting = m_input->start(
        [self](const QString &text) {
            if (!self || !self->m_open || self->m_done) return;
            self->m_error = text;
            Q_EMIT self->changed();
        },
        [self](const QString &words, bool final) {
            if (!self || !self->m_open || self->m_done) return;
            self->m_words = words;
            Q_EMIT self->changed();
            if (final) self->finish(words);
        });
    const bool ok = co_await starting;
    if (!self) co_return;
    // The input has usually said why already; this sentence only fills an empty error.
    if (!ok && self->m_open && self->m_error.isEmpty()) {
        self->m_error = QStringLiteral("Voice search is not available on this device.");
        Q_EMIT self->changed();
    }
}

void VoiceSession::pressDone() {
    if (m_done || !m_input) return;
    auto stopping = m_input->stop();
    Q_UNUSED(stopping);
    // stop lets the recogniser send final words, which finish at once; otherwise the timer
    // finishes with what was heard.
    m_doneWait.start();
}

void VoiceSession::close() {
    finish(QString());
}

void VoiceSession::finish(const QString &text) {
    // Final words, the Done timer and close can all reach this point; only the first one counts.
    if (m_done) return;
    m_done = true;
    m_doneWait.stop();
    Q_EMIT changed();
    // Whatever closes the dialog cancels the recogniser.
    if (m_input) {
        auto cancelling = m_input->cancel();
        Q_UNUSED(cancelling);
    }
    m_open = false;
    Q_EMIT finished(text.trimmed());
}

} // namespace kv

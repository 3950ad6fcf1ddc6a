#pragma once
// Voice search: the speech recogniser behind a replaceable interface, and the voice dialog's logic.
//
// VoiceInput: start(onError, onWords) → true when listening started (else onError was told why),
// stop() lets the recogniser deliver its last result, cancel() drops it. makeVoiceInput() is the
// process-wide factory; tests replace it with setVoiceInputFactory. On Linux there is no speech
// recogniser we can rely on, so the real one (SpeechVoiceInput) reports itself unavailable.
//
// VoiceSession (the dialog): listens when started, shows the words as they come, finishes with the
// final words, or with the words present 400 ms after Done; Cancel, Close, Back or any closing
// cancels the recogniser; only the first finish counts, and late words or errors change nothing.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <qcorotask.h>

namespace kv {

class VoiceInput {
public:
    using ErrorFn = std::function<void(const QString &)>;
    using WordsFn = std::function<void(const QString &words, bool final)>;
    virtual ~VoiceInput() = default;
    virtual QCoro::Task<bool> start(ErrorFn onError, WordsFn onWords) = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> cancel() = 0;
};

// The platform's speech recogniser as seen by SpeechVoiceInput.
class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;
    // Available and permitted.
    virtual bool initialize(std::function<void(const QString &code)> onError) = 0;
    virtual void listen(std::function<void(const QString &words, bool final)> onResult) = 0;
    virtual void stop() = 0;
    virtual void cancel() = 0;
};

// The recogniser of this platform: Linux has none, so it is never available.
std::shared_ptr<SpeechRecognizer> platformRecognizer();

class SpeechVoiceInput final : public VoiceInput {
public:
    explicit SpeechVoiceInput(std::shared_ptr<SpeechRecognizer> recognizer = platformRecognizer());
    QCoro::Task<bool> start(ErrorFn onError, WordsFn onWords) override;
    QCoro::Task<> stop() override;
    QCoro::Task<> cancel() override;

    // The sentence for a recogniser error code.
    static QString explain(const QString &code);

private:
    std::shared_ptr<SpeechRecognizer> m_recognizer;
    std::shared_ptr<ErrorFn> m_onError;
};

using VoiceInputFactory = std::function<std::unique_ptr<VoiceInput>()>;
std::unique_ptr<VoiceInput> makeVoiceInput();
// Replaces the factory (nullptr: the real one again).
void setVoiceInputFactory(VoiceInputFactory factory);

class VoiceSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString words READ words NOTIFY changed FINAL)
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed FINAL)
    Q_PROPERTY(bool done READ done NOTIFY changed FINAL)
    // Whether voice search can work here at all (the button hides when not).
    Q_PROPERTY(bool available READ available CONSTANT FINAL)
public:
    static constexpr int kDoneWaitMs = 400;
    explicit VoiceSession(QObject *parent = nullptr);
    ~VoiceSession() override;

    QString words() const { return m_words; }
    QString error() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }
    bool done() const { return m_done; }
    bool available() const;

    Q_INVOKABLE void begin();
    Q_INVOKABLE void pressDone();
    // Cancel, Close or Back.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    // The trimmed text, or an empty text for nothing.
    void finished(const QString &text);

private:
    QCoro::Task<> run();
    void finish(const QString &text);

    std::unique_ptr<VoiceInput> m_input;
    QString m_words;
    QString m_error;
    bool m_done = false;
    bool m_open = true;
    QTimer m_doneWait;
};

} // namespace kv

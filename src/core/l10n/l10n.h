#pragma once
// The interface language. Every text the interface shows is written in English and looked up by
// that exact wording (case, spaces and punctuation included) in the table of the current language,
// falling back to the English text. The tables are Qt Linguist translations compiled into the
// core's resources, all in the one context "Kestrovane"; QML reaches the same tables with
// qsTranslate("Kestrovane", text) or through L10n.t().
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariant>
#include <utility>

namespace kv {

// A language the interface offers.
struct AppLanguage {
    QString code;  // "en", "es", "it", "pt"
    QString name;  // the language's own name

    // The four languages, English first.
    static const QList<AppLanguage> &all();
    // The language code for a setting: "system" follows the system locale; a code that is not one
    // of the four gives "en".
    static QString resolve(const QString &setting, const QLocale &system = QLocale::system());
};

// Values for the "{name}" placeholders of trf, in the order they are filled in.
using TrValues = QList<std::pair<QString, QVariant>>;

class L10n : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    // The one context of every translation.
    static constexpr const char *context = "Kestrovane";

    static L10n &instance();

    // The current language code; "en" until use() says otherwise.
    static QString current();
    // Makes the language of the setting current; true when that changed the language. On a change
    // the translator of the application object is replaced and languageChanged is emitted, so that
    // the view layer can translate its texts again.
    static bool use(const QString &setting);
    // The current language as a locale with only a language.
    static QLocale locale();

    QString language() const { return current(); }
    // The translation of an English text in the current language, or the text itself.
    QString lookup(const QString &text) const;
    // For QML: the same as the free function tr below.
    Q_INVOKABLE QString t(const QString &text) const;
    // For QML: the text in the current language with its "{name}" placeholders filled from the
    // values in order: the first value for the placeholder that appears first in the English text,
    // and so on (a translation may place them differently). Filled in one pass: a value is never
    // searched for placeholders. A placeholder without a value stays as it is.
    //   L10n.tf("Checking… {done} of {total}", [done, total])
    Q_INVOKABLE QString tf(const QString &text, const QVariantList &values) const;

Q_SIGNALS:
    void languageChanged(const QString &code);

private:
    L10n() = default;
    bool switchTo(const QString &code);

    QString m_code = QStringLiteral("en");
    QTranslator m_translator;
    bool m_loaded = false;
    bool m_installed = false;
};

// The text in the current language, or the text itself when there is no translation.
QString tr(const QString &text);
// tr(), then every "{name}" of the values is replaced by the value's text, in the values' order.
QString trf(const QString &text, const TrValues &values);

// The names of the "{name}" placeholders of a text (letters, digits and '_'), each once, in the
// order they first appear.
QStringList placeholderNames(const QString &text);

} // namespace kv

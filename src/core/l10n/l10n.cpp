/*
 * Keeps the interface language in one process-wide L10n object and looks texts up through its
 * translator. use() resolves a setting to one of the offered codes and switchTo() swaps the loaded
 * table, so lookup, tr, tf and trf all read whatever was loaded last. Placeholders are found by
 * one scanner: tf fills them by the position of each name in the English text, while trf replaces
 * them by name after translation.
 */
#include "l10n/l10n.h"

#include <QCoreApplication>

namespace kv {

const QList<AppLanguage> &AppLanguage::all() {
    // Built once on the first call; English comes first and is also the fallback of resolve.
    static const QList<AppLanguage> list = {
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
    };
    return list;
}

QString AppLanguage::resolve(const QString &setting, const QLocale &system) {
    // The locale reports the current ISO 639 code even where the system still names a
    // deprecated one.
    const QString code =
        setting == QLatin1String("system") ? QLocale::languageToCode(system.language()) : setting;
    // A code not in the list falls back to "en": "system" with a French locale gives "fr" and
    // therefore "en", and so does an empty setting.
    for (const AppLanguage &l : all())
        if (l.code == code) return code;
    return QStringLiteral("en");
}

L10n &L10n::instance() {
    static L10n *self = new L10n;  // lives for the whole process
    return *self;
}

QString L10n::current() { return instance().m_code; }

QLocale L10n::locale() { return QLocale(current()); }

bool L10n::use(const QString &setting) {
    return instance().switchTo(AppLanguage::resolve(setting));
}

bool L10n::switchTo(const QString &code) {
    // The same code returns false, so no signal is emitted and the translator is not reloaded.
    if (code == m_code) return false;
    // The old table is removed before load() replaces its contents. Without an application object
    // nothing is installed, yet lookup still reads the table through m_loaded.
    if (m_installed && QCoreApplication::instance()) QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
    m_code = code;
    // English is never loaded, since its lookup returns the text itself. A failed load leaves
    // m_loaded false, so lookup gives the English wording while m_code still names the requested
    // language.
    m_loaded = code != QLatin1String("en") &&
               m_translator.load(QStringLiteral(":/i18n/kestrovane_") + code + QStringLiteral(".qm"));
    if (m_loaded && QCoreApplication::instance())
        m_installed = QCoreApplication::installTranslator(&m_translator);
    Q_EMIT languageChanged(m_code);
    return true;
}

QString L10n::lookup(const QString &text) const {
    if (!m_loaded) return text;
    const QString t = m_translator.translate(context, text.toUtf8().constData());
    // An empty translation means there is no entry, so the English text is returned.
    return t.isEmpty() ? text : t;
}

QString L10n::t(const QString &text) const { return lookup(text); }

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Calls `placeholder` for every "{name}" of the text and `literal` for the text between them.
template <typename Placeholder, typename Literal>
void scanPlaceholders(const QString &text, Placeholder placeholder, Literal literal) {
    qsizetype from = 0;
    qsizetype open = text.indexOf(u'{');
    while (open >= 0) {
        qsizetype end = open + 1;
        while (end < text.size() && isNameChar(text.at(end)))
            ++end;
        // A name needs at least one name character and a closing brace. "{}" and "{a b}" stay
        // literal text and the search resumes after that brace, so "{{x}" yields the literal "{"
        // and then the placeholder x.
        if (end < text.size() && end > open + 1 && text.at(end) == u'}') {
            literal(QStringView(text).mid(from, open - from));
            placeholder(QStringView(text).mid(open + 1, end - open - 1),
                        QStringView(text).mid(open, end + 1 - open));
            from = end + 1;
            open = text.indexOf(u'{', from);
        } else {
            open = text.indexOf(u'{', open + 1);
        }
    }
    // The tail after the last placeholder, possibly empty, is always passed on.
    literal(QStringView(text).mid(from));
}

} // namespace

QStringList placeholderNames(const QString &text) {
    QStringList names;
    scanPlaceholders(
        text,
        [&](QStringView name, QStringView) {
            if (!names.contains(name)) names.append(name.toString());
        },
        [](QStringView) {});
    return names;
}

QString L10n::tf(const QString &text, const QVariantList &values) const {
    // Names come from the untranslated text, so values follow the English order even when a
    // translation reorders them. With [3, 10], "{done} of {total}" translated as "{total}: {done}"
    // gives "10: 3".
    const QStringList names = placeholderNames(text);
    QString out;
    scanPlaceholders(
        lookup(text),
        [&](QStringView name, QStringView whole) {
            const qsizetype at = names.indexOf(name);
            // A name absent from the English text, or one without a value, keeps its braces.
            if (at >= 0 && at < values.size())
                out += values.at(at).toString();
            else
                out += whole;
        },
        [&](QStringView part) { out += part; });
    return out;
}

QString tr(const QString &text) { return L10n::instance().lookup(text); }

QString trf(const QString &text, const TrValues &values) {
    QString t = tr(text);
    // Each replacement runs over the text already replaced, so a value that contains "{name}" of a
    // later entry is replaced as well.
    for (const auto &[name, value] : values)
        t.replace(QLatin1Char('{') + name + QLatin1Char('}'), value.toString());
    return t;
}

} // namespace kv

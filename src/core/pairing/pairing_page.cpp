/*
 * Builds the pairing page's HTML and turns a posted form into a Source. renderPairingPage wraps
 * any PairingAnswer in one document with a fixed style, and pairingForm and the small page
 * functions supply the answers' content. handlePairingForm decodes the body with
 * PairingFields::parse, checks the PIN and completes an Xtream address from a pasted link. It then
 * checks the address and credentials, and either shows the form again with an error or returns the
 * accepted source. Texts from the viewer or from messages pass through paragraph, which escapes
 * them, before they enter a page.
 */
#include "pairing/pairing_page.h"
#include "net/provider_url.h"

#include <QUrl>

namespace kv {

namespace {

const QString kFormTitle = QStringLiteral("Add your provider");
const QString kDefaultName = QStringLiteral("My Provider");

const char kStyle[] =
    "*{box-sizing:border-box}"
    "body{margin:0;background:#0b0b12;color:#f2f2f7;font-family:system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;"
    "font-size:16px;line-height:1.4}"
    "main{max-width:460px;margin:0 auto;padding:24px 20px 40px}"
    "h1{color:#ff3d71;font-size:22px;letter-spacing:4px;margin:8px 0 4px}"
    "h2{font-size:20px;margin:0 0 16px}"
    "label{display:block;color:#8c8ca1;font-size:14px;margin:14px 0 6px}"
    "input,select{width:100%;padding:12px;border:1px solid #2c2c3e;border-radius:10px;background:#1f1f2e;"
    "color:#f2f2f7;font-size:16px}"
    "button{width:100%;margin-top:22px;padding:14px;border:0;border-radius:10px;background:#ff3d71;color:#fff;"
    "font-size:17px;font-weight:700}"
    ".bad{color:#ff3d71}"
    ".ok{color:#7be495;font-size:20px}"
    ".note{color:#8c8ca1;font-size:13px;margin-top:20px}";

// The class name is inserted as given, so only fixed class names are passed; the text is escaped.
QString paragraph(const char *cls, const QString &text) {
    return QStringLiteral("<p class=\"%1\">%2</p>").arg(QLatin1String(cls), escapeHtml(text));
}

// '+' becomes a blank before percent decoding, so an encoded plus survives: "a+b%2Bc" decodes to
// "a b+c".
QByteArray decodeComponent(QByteArray raw) {
    raw.replace('+', ' ');
    return QByteArray::fromPercentEncoding(raw);
}

} // namespace

QString escapeHtml(const QString &text) {
    return text.toHtmlEscaped(); // &, <, > and the double quote, & first
}

// Only the title is escaped here; content is inserted as HTML, so its callers escape any text they
// put in it.
QByteArray renderPairingPage(const PairingAnswer &answer) {
    const QString title = escapeHtml(answer.title);
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    html += u"<title>Kestrovane: " + title + u"</title>\n";
    html += u"<style>" + QString::fromLatin1(kStyle) + u"</style>\n</head>\n<body>\n<main>\n";
    html += QStringLiteral("<h1>KESTROVANE</h1>\n");
    html += u"<h2>" + title + u"</h2>\n";
    html += answer.content;
    html += QStringLiteral("\n</main>\n</body>\n</html>\n");
    return html.toUtf8();
}

QString pairingForm(const QString &error) {
    QString f;
    // The error goes through paragraph, so it is escaped before it is shown above the form.
    if (!error.isEmpty()) f += paragraph("bad", error) + u'\n';
    f += QStringLiteral(
        "<form method=\"post\" action=\"/add\" autocomplete=\"off\">\n"
        "<label for=\"pin\">PIN shown on your TV</label>\n"
        "<input id=\"pin\" name=\"pin\" inputmode=\"numeric\" pattern=\"[0-9]*\" maxlength=\"4\" required "
        "autofocus>\n"
        "<label for=\"type\">Type</label>\n"
        "<select id=\"type\" name=\"type\"><option value=\"xtream\">Xtream Codes</option>"
        "<option value=\"m3u\">M3U playlist link</option></select>\n"
        "<label for=\"name\">Name</label>\n"
        "<input id=\"name\" name=\"name\" value=\"My Provider\">\n"
        "<label for=\"url\">Server or playlist address</label>\n"
        "<input id=\"url\" name=\"url\" type=\"text\" inputmode=\"url\" autocapitalize=\"off\" "
        "placeholder=\"http://host:port\" required>\n"
        "<label for=\"user\">Username (Xtream)</label>\n"
        "<input id=\"user\" name=\"user\" autocapitalize=\"off\">\n"
        "<label for=\"pass\">Password (Xtream)</label>\n"
        "<input id=\"pass\" name=\"pass\" type=\"password\" autocapitalize=\"off\">\n"
        "<button type=\"submit\">Send to TV</button>\n"
        "</form>\n");
    f += paragraph("note", QStringLiteral("This page talks only to your TV over your home network. Nothing goes "
                                          "to the internet."));
    return f;
}

PairingAnswer pairingFormPage() { return {200, kFormTitle, pairingForm()}; }

PairingAnswer pairingLockedPage() {
    return {429, QStringLiteral("Locked"),
            paragraph("bad", QStringLiteral("Too many wrong PINs. Close the pairing screen on the TV and start "
                                            "again."))};
}

PairingAnswer pairingTooLargePage() {
    return {413, QStringLiteral("Too large"), paragraph("bad", QStringLiteral("That request is too large."))};
}

PairingAnswer pairingNotFoundPage(int status) {
    return {status, QStringLiteral("Not found"), QStringLiteral("<p>Nothing here.</p>")};
}

QString wrongPinText(int wrongPins) {
    // Example: 4 wrong PINs leave 1, giving "Wrong PIN. 1 try left."; at 5 or more the lock text
    // is returned.
    const int left = kPairingMaxTries - wrongPins;
    if (left <= 0) return QStringLiteral("Too many wrong PINs.");
    return QStringLiteral("Wrong PIN. %1 %2 left.")
        .arg(left)
        .arg(left == 1 ? QStringLiteral("try") : QStringLiteral("tries"));
}

PairingFields PairingFields::parse(const QByteArray &body) {
    PairingFields f;
    // One flag per name, in the order of names below, so a later repeat of a field does not
    // replace its first value.
    bool seen[6] = {};
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        // Keys are compared after decoding, so "p%69n" matches "pin"; a pair without "=" gives its
        // field an empty value, and unknown names are skipped.
        const QByteArray key = decodeComponent(eq < 0 ? pair : pair.left(eq));
        const QString value = QString::fromUtf8(eq < 0 ? QByteArray() : decodeComponent(pair.mid(eq + 1)));
        static const char *const names[6] = {"pin", "type", "name", "url", "user", "pass"};
        QString *fields[6] = {&f.pin, &f.type, &f.name, &f.url, &f.user, &f.pass};
        for (int i = 0; i < 6; ++i) {
            if (!seen[i] && key == names[i]) {
                seen[i] = true;
                *fields[i] = value;
            }
        }
    }
    return f;
}

PairingFormResult handlePairingForm(const QByteArray &body, const QString &pin, int &wrongPins) {
    const PairingFields fields = PairingFields::parse(body);
    // The trimmed PIN is compared, and an empty session PIN refuses every form. A missing pin
    // field also counts as wrong, and wrongPins (the caller's counter, taken by reference) is
    // raised.
    if (fields.pin.trimmed() != pin || pin.isEmpty()) {
        ++wrongPins;
        return {{403, kFormTitle, pairingForm(wrongPinText(wrongPins))}, std::nullopt};
    }
    const bool m3u = fields.type == u"m3u";
    QString address = fields.url.trimmed();
    QString user = fields.user.trimmed();
    QString pass = fields.pass;
    if (!m3u) {
        // For Xtream, a pasted get.php link supplies the server, and it supplies its user and
        // password only where the form left them empty; the password is never trimmed.
        if (const std::optional<ProviderLogin> link = parseProviderLink(address)) {
            address = link->server;
            if (user.isEmpty()) user = link->username;
            if (pass.isEmpty()) pass = link->password;
        }
    }
    if (!address.isEmpty() && !address.contains(u"://")) address.prepend(u"http://");
    // Strict parsing and the lowercased scheme refuse anything but a valid http or https address
    // with a host.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (address.isEmpty() || !url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {{400, kFormTitle,
                 pairingForm(QStringLiteral("That address does not look right. Start with http:// or https://"))},
                std::nullopt};
    if (!m3u && (user.isEmpty() || pass.isEmpty()))
        return {{400, kFormTitle,
                 pairingForm(QStringLiteral(
                     "Xtream needs a username and password (or paste the full get.php link)."))},
                std::nullopt};
    Source source;
    source.name = fields.name.trimmed();
    if (source.name.isEmpty()) source.name = kDefaultName;
    source.type = m3u ? SourceType::m3u : SourceType::xtream;
    source.url = address;
    // An M3U source keeps no credentials, even when the form carried some.
    if (!m3u) {
        source.user = user;
        source.pass = pass;
    }
    return {{200, QStringLiteral("Sent"), paragraph("ok", QStringLiteral("Sent to your TV. You can close this page."))},
            source};
}

} // namespace kv

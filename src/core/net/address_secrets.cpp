/*
 * Finds, removes and restores the secret parts of one or more server addresses held in a single
 * text field, one address per line. addressLines splits the field into lines that keep their
 * surrounding blanks and line breaks, so joinAddressLines rebuilds it exactly; the other functions
 * change only each line's trimmed address. The secrets are the values of parameters named like
 * passwords or keys, and the password after a user name. addressSecrets records them per line in
 * order, stripUrlPassword empties them, fillAddressSecrets puts saved values back into the empty
 * slots, and secretsToJson and secretsFromJson store the saved values.
 */
#include "net/address_secrets.h"
#include "util/text.h"

#include <QRegularExpression>
#include <cstring>

namespace kv {

namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// A parameter that carries a secret, matched by its whole name (after "?", "&" or ";"), so that a
// "monkey=" or "bypass=" parameter keeps its value.
#define SECRET_PARAM "(?<=[?&;])(?:password|passwd|pass|pwd|token|key|auth|apikey|sig)"

const QRegularExpression &paramPattern() {
    // Group 1 is the parameter name with its "=", and group 2 is the value up to the next "&" or
    // blank. Replacing a match with "\1" therefore empties the value but keeps the parameter:
    // "?token=abc&x=1" becomes "?token=&x=1".
    static const QRegularExpression re(QStringLiteral("(" SECRET_PARAM "=)([^&\\s]*)"), kCaseless);
    return re;
}

// The password after the user name; it runs to the last "@" before the path, so a password that
// holds an unencoded "@" is taken whole.
const QRegularExpression &userPassPattern() {
    static const QRegularExpression re(QStringLiteral("^([a-z][a-z0-9+.-]*://[^/@:\\s]*):([^/?#\\s]*)@"), kCaseless);
    return re;
}

// Works on UTF-8 bytes, so every non-ASCII character becomes its escaped bytes; for example "é"
// becomes "%C3%A9". The c != 0 test is needed because std::strchr also finds the terminating NUL
// of keep, which would let a NUL byte through unescaped.
QString percentEncode(const QString &text, const char *keep, bool spaceToPlus) {
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size());
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum || (c < 0x80 && c != 0 && std::strchr(keep, char(c)))) {
            out += QChar(c);
        } else if (c == ' ' && spaceToPlus) {
            out += u'+';
        } else {
            out += u'%';
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 15]);
        }
    }
    return out;
}

} // namespace

QString encodeQueryComponent(const QString &text) {
    // Query style: letters, digits and the unreserved marks stay as they are, and a space becomes
    // "+".
    return percentEncode(text, "-._~", true);
}

QString encodeUriComponent(const QString &text) {
    // Component style: a wider set of marks stays as it is, and a space becomes "%20".
    return percentEncode(text, "-_.!~*'()", false);
}

QList<AddressLine> addressLines(const QString &field) {
    QList<AddressLine> out;
    qsizetype start = 0;
    // Each pass takes the text up to the next "\r" or "\n", and "\r\n" counts as one break. A
    // field that ends with a break yields a final empty line, so at least one line always comes
    // back. For example, "a\r\n b" gives "a" with break "\r\n", then "b" with before " ".
    while (true) {
        qsizetype end = start;
        while (end < field.size() && field[end] != u'\r' && field[end] != u'\n')
            ++end;
        AddressLine line;
        const QStringView text = QStringView(field).sliced(start, end - start);
        const QStringView core = trimmedView(text);
        // A blank line has no address, so all its text goes into before and it still joins back
        // unchanged.
        const qsizetype lead = core.isEmpty() ? text.size() : core.data() - text.data();
        line.before = text.first(lead).toString();
        line.address = core.toString();
        line.after = text.sliced(lead + core.size()).toString();
        if (end >= field.size()) {
            out.append(std::move(line));
            return out;
        }
        const qsizetype breakSize =
            field[end] == u'\r' && end + 1 < field.size() && field[end + 1] == u'\n' ? 2 : 1;
        line.lineBreak = field.sliced(end, breakSize);
        out.append(std::move(line));
        start = end + breakSize;
    }
}

QString joinAddressLines(const QList<AddressLine> &lines) {
    QString out;
    for (const AddressLine &l : lines)
        out += l.before + l.address + l.after + l.lineBreak;
    return out;
}

QString mapAddressLines(const QString &field, const std::function<QString(const QString &)> &f) {
    QList<AddressLine> lines = addressLines(field);
    // Blank lines are passed over, so f only ever sees a trimmed, non-empty address.
    for (AddressLine &l : lines)
        if (!l.address.isEmpty()) l.address = f(l.address);
    return joinAddressLines(lines);
}

bool urlPasswordBlank(const QString &address) {
    static const QRegularExpression emptyParam(QStringLiteral(SECRET_PARAM "=(?:&|$)"), kCaseless);
    static const QRegularExpression emptyUserPass(QStringLiteral("^[a-z][a-z0-9+.-]*://[^/@:\\s]*:?@"),
                                                  kCaseless);
    // True as soon as any line has a secret parameter with nothing after "=", or a user name
    // followed by "@" with an empty or absent password.
    for (const AddressLine &l : addressLines(address))
        if (emptyParam.match(l.address).hasMatch() || emptyUserPass.match(l.address).hasMatch()) return true;
    return false;
}

QString fillUrlPassword(const QString &address, const QString &password) {
    static const QRegularExpression emptyParam(QStringLiteral("(" SECRET_PARAM "=)(?=&|$)"), kCaseless);
    static const QRegularExpression emptyUserPass(QStringLiteral("^([a-z][a-z0-9+.-]*://[^/@:\\s]*):?@"),
                                                  kCaseless);
    // The parameter slot is tried first, and only its first empty match is filled. If the result
    // equals the input, as with an empty password, the user slot is tried instead.
    if (const auto m = emptyParam.match(address); m.hasMatch()) {
        QString out = address;
        out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + encodeQueryComponent(password));
        if (out != address) return out;
    }
    if (const auto m = emptyUserPass.match(address); m.hasMatch()) {
        QString out = address;
        out.replace(m.capturedStart(), m.capturedLength(),
                    m.captured(1) + u':' + encodeUriComponent(password) + u'@');
        return out;
    }
    return address;
}

QString stripUrlPassword(const QString &address) {
    return mapAddressLines(address, [](const QString &line) {
        QString out = line;
        out.replace(paramPattern(), QStringLiteral("\\1"));
        if (const auto m = userPassPattern().match(out); m.hasMatch())
            out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + u'@');
        return out;
    });
}

namespace {


// Matches a user name followed by "@" with an empty or absent password, which is the slot
// stripUrlPassword leaves.
const QRegularExpression &bareUserPattern() {
    static const QRegularExpression re(QStringLiteral("^([a-z][a-z0-9+.-]*://[^/@:\\s]*):?@"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

bool LineSecrets::any() const {
    if (user && !user->isEmpty()) return true;
    for (const QString &p : params)
        if (!p.isEmpty()) return true;
    return false;
}

AddressSecrets addressSecrets(const QString &field) {
    AddressSecrets out;
    for (const AddressLine &l : addressLines(field)) {
        const QString &line = l.address;
        LineSecrets s;
        auto it = paramPattern().globalMatch(line);
        while (it.hasNext())
            s.params.append(it.next().captured(2));
        // The user's password is read from the line without its parameter values, as it is taken
        // out after them.
        QString rest = line;
        rest.replace(paramPattern(), QStringLiteral("\\1"));
        if (const auto m = userPassPattern().match(rest); m.hasMatch()) s.user = m.captured(2);
        out.append(s);
    }
    return out;
}

QString blankAddress(const QString &field) {
    return stripUrlPassword(field);
}

QString fillAddressSecrets(const QString &field, const AddressSecrets &secrets) {
    QList<AddressLine> lines = addressLines(field);
    // Saved lines pair with the field's lines by position, and extra lines on either side are left
    // as they are. A line whose saved secrets are all empty is skipped.
    for (qsizetype i = 0; i < lines.size() && i < secrets.size(); ++i) {
        const LineSecrets &s = secrets[i];
        if (!s.any()) continue;
        const QString &line = lines[i].address;
        QString out;
        qsizetype last = 0, index = 0;
        auto it = paramPattern().globalMatch(line);
        while (it.hasNext()) {
            const auto m = it.next();
            out += QStringView(line).sliced(last, m.capturedStart() - last);
            const QString value =
                m.captured(2).isEmpty() && index < s.params.size() ? s.params[index] : m.captured(2);
            out += m.captured(1) + value;
            last = m.capturedEnd();
            ++index;
        }
        out += QStringView(line).sliced(last);
        if (s.user && !s.user->isEmpty()) {
            if (const auto m = bareUserPattern().match(out); m.hasMatch())
                out.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + u':' + *s.user + u'@');
        }
        lines[i].address = out;
    }
    return joinAddressLines(lines);
}

bool addressNeedsPassword(const QString &field) {
    return urlPasswordBlank(field);
}

Json secretsToJson(const AddressSecrets &secrets) {
    Json lines = Json::array();
    for (const LineSecrets &s : secrets) {
        Json line = Json::object();
        // "q" is written only when the line had parameters, and "u" whenever a user password was
        // found, even an empty one. A line with neither becomes an empty object.
        if (!s.params.isEmpty()) {
            Json params = Json::array();
            for (const QString &p : s.params)
                params.push_back(toStd(p));
            line["q"] = std::move(params);
        }
        if (s.user) line["u"] = toStd(*s.user);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<AddressSecrets> secretsFromJson(const Json &value) {
    if (!value.is_array()) return std::nullopt;
    AddressSecrets out;
    for (const Json &line : value) {
        // Any malformed part rejects the whole value, while a missing "q" or "u" key just leaves
        // that part empty.
        if (!line.is_object()) return std::nullopt;
        LineSecrets s;
        if (auto q = line.find("q"); q != line.end()) {
            if (!q->is_array()) return std::nullopt;
            for (const Json &p : *q) {
                if (!p.is_string()) return std::nullopt;
                s.params.append(fromStd(p.get_ref<const std::string &>()));
            }
        }
        if (auto u = line.find("u"); u != line.end()) {
            if (!u->is_string()) return std::nullopt;
            s.user = fromStd(u->get_ref<const std::string &>());
        }
        out.append(s);
    }
    return out;
}

} // namespace kv

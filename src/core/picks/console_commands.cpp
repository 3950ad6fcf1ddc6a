/*
 * Lists the fixed Console commands and resolves a typed line to them. Only the line's first word,
 * trimmed and lower-cased, is compared: by prefix to offer completions, then by equality or
 * uniqueness to pick the command to run.
 */
#include "picks/console_commands.h"
#include "util/text.h"

namespace kv {

const QList<ConsoleCommand> &consoleCommands() {
    static const QList<ConsoleCommand> table = {
        {QStringLiteral("/live"), QStringLiteral("live channels"), 1},
        {QStringLiteral("/guide"), QStringLiteral("what is on"), 2},
        {QStringLiteral("/movies"), QStringLiteral("movies"), 3},
        {QStringLiteral("/series"), QStringLiteral("series"), 4},
        {QStringLiteral("/anime"), QStringLiteral("anime"), 7},
        {QStringLiteral("/search"), QStringLiteral("the full search screen"), 5},
        {QStringLiteral("/settings"), QStringLiteral("settings, sources and profiles"), 6},
        {QStringLiteral("/list"), QStringLiteral("my list"), std::nullopt},
        {QStringLiteral("/recent"), QStringLiteral("watched lately"), std::nullopt},
    };
    return table;
}

namespace {
// The first word of the trimmed, lower-cased line.
QString firstWord(const QString &line) {
    const QString text = trimmed(line).toLower();
    qsizetype end = 0;
    while (end < text.size() && !isTrimSpace(text[end].unicode()))
        ++end;
    return text.left(end);
}
} // namespace

// "/" alone is a prefix of every command, so it lists the whole table; a first word without the
// slash matches nothing.
QList<ConsoleCommand> matchCommands(const QString &line) {
    const QString word = firstWord(line);
    QList<ConsoleCommand> out;
    if (!word.startsWith(u'/')) return out;
    for (const ConsoleCommand &c : consoleCommands())
        if (c.command.startsWith(word)) out.append(c);
    return out;
}

std::optional<ConsoleCommand> exactCommand(const QString &line) {
    const QString word = firstWord(line);
    const QList<ConsoleCommand> matches = matchCommands(line);
    for (const ConsoleCommand &c : matches)
        if (c.command == word) return c;
    // A unique prefix runs its command: "/mo" matches only "/movies", but "/se" matches "/series",
    // "/search" and "/settings" and runs none.
    if (matches.size() == 1) return matches.first();
    return std::nullopt;
}

} // namespace kv

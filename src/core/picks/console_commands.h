#pragma once
// The commands of the Console home's input line: a word starting with "/" is a command.
#include <QList>
#include <QString>
#include <optional>

namespace kv {

struct ConsoleCommand {
    QString command;        // "/live"
    QString description;    // shown next to it
    std::optional<int> tab; // shell tab it opens; none for the commands the Console answers itself
    bool operator==(const ConsoleCommand &o) const { return command == o.command; }
};

// The fixed table, in its order.
const QList<ConsoleCommand> &consoleCommands();

// The commands that complete the first word of a line starting with "/" (case and surrounding
// white space ignored), in table order; empty for a line without a leading "/".
QList<ConsoleCommand> matchCommands(const QString &line);

// The command a typed line runs: the match equal to the first word, else the only match.
std::optional<ConsoleCommand> exactCommand(const QString &line);

} // namespace kv

#pragma once
// Release notes as the update dialog shows them: the Markdown of the release feed turned into plain
// text, and the downloaded amount under the progress bar.
#include <QString>

namespace kv {

// The notes without Markdown: carriage returns dropped, links reduced to their text, the marker
// characters * _ ` # removed wherever they stand, runs of three or more line feeds made two, white
// space trimmed at both ends; a result longer than 900 UTF-16 code units is cut to 900 (one less
// where the 900th is the first half of a character), trimmed at its end and closed with "…".
QString plainNotes(const QString &text);

// The amount under the progress bar, in megabytes (1,048,576 bytes) with one decimal: "1.2 MB"
// while the total is unknown (below 1), else "12.5 of 48.0 MB". Not translated.
QString downloadAmount(qint64 received, qint64 total);

} // namespace kv

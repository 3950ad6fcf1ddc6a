/*
 * Writes an XMLTV guide in one pass: all channel elements, then each channel's programmes back to
 * back from startMs over the given days. Text gathers in a string of about 1 MiB that a Sink
 * writes as gzip or as a plain file. One generator with a fixed seed draws every value, so the
 * same arguments give the same bytes.
 */
#include "common/xmltv_gen.h"
#include "common/bench_util.h"

#include <QFileInfo>
#include <cstdio>
#include <string>
#include <zlib.h>

namespace kv::bench {

namespace {
using Rng = kvbench::Lcg;

const char *const kWords[] = {"News", "Journal", "Météo", "Sport", "Fußball", "Live", "Magazin", "Cinéma",
                              "Documentary", "Kids", "Cartoon", "Weekend", "Edition", "Special", "Report",
                              "Tonight", "Morning", "Wildlife", "Science", "History", "Music", "Talk",
                              "Cuisine", "Auto", "Travel", "Drama", "Série", "Crime", "Comedy", "Quiz"};
constexpr int kWordCount = int(sizeof kWords / sizeof *kWords);

// Descriptions are slices of this text; it holds ampersands and multi-byte characters but no angle
// brackets, so only & needs escaping below.
const char *const kFiller =
    "A look at the stories behind the headlines, with guests from politics, culture and sport. "
    "Reportage et entretiens, images exclusives & analyses. Folge mit Überraschungen für die ganze Familie. "
    "The presenters travel across the country to meet people who make a difference in their communities; "
    "interviews, archive footage and a live studio audience complete the programme. ";

// The wall time at +01:00, as XMLTV writes it.
void appendTime(std::string &out, qint64 ms) {
    // Shifts to +01:00 before splitting into days and seconds of the day; ms 0 gives 3600 seconds,
    // day 0 and 19700101010000 +0100.
    qint64 secs = ms / 1000 + 3600;
    qint64 days = secs / 86400;
    const qint64 rem = secs % 86400;
    // civil from days (Howard Hinnant)
    days += 719468;
    const qint64 era = days / 146097;
    const qint64 doe = days - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    qint64 y = yoe + era * 400;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // year.
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char tmp[96];
    std::snprintf(tmp, sizeof tmp, "%04lld%02lld%02lld%02lld%02lld%02lld +0100", (long long)y, (long long)m,
                  (long long)d, (long long)(rem / 3600), (long long)(rem / 60 % 60), (long long)(rem % 60));
    out += tmp;
}

// Writes to a gzip stream or a plain file, opened in the constructor; when opening fails both
// handles stay null and writes are dropped.
class Sink {
public:
    Sink(const QString &path, bool gzip) : m_gzip(gzip) {
        if (gzip) m_gz = gzopen(path.toLocal8Bit().constData(), "wb6");
        else m_file = std::fopen(path.toLocal8Bit().constData(), "wb");
    }
    ~Sink() { close(); }
    void write(const std::string &s) {
        if (m_gz) gzwrite(m_gz, s.data(), unsigned(s.size()));
        else if (m_file) std::fwrite(s.data(), 1, s.size(), m_file);
    }
    // Nulling the handles lets writeGuide's explicit close and the destructor both call this.
    void close() {
        if (m_gz) gzclose(m_gz);
        if (m_file) std::fclose(m_file);
        m_gz = nullptr;
        m_file = nullptr;
    }

private:
    bool m_gzip;
    gzFile m_gz = nullptr;
    FILE *m_file = nullptr;
};
} // namespace

GuideStats writeGuide(const QString &path, int channels, int days, qint64 startMs, bool gzip) {
    GuideStats st;
    Sink sink(path, gzip);
    Rng rng{42};
    std::string buf;
    buf.reserve(1 << 20);
    // Hands the buffer to the sink once it comes within 4 KiB of 1 MiB, or when forced; bytes
    // counts the text before compression.
    auto flush = [&](bool force) {
        if (force || buf.size() > (1 << 20) - 4096) {
            st.bytes += qint64(buf.size());
            sink.write(buf);
            buf.clear();
        }
    };
    buf += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
           "<tv generator-info-name=\"kestrovane-bench\">\n";
    for (int c = 0; c < channels; ++c) {
        buf += "  <channel id=\"Ch" + std::to_string(c) + ".bench\">\n    <display-name lang=\"en\">Channel " +
               std::to_string(c) + "</display-name>\n    <icon src=\"http://img.example/logo/" + std::to_string(c) +
               ".png\"/>\n  </channel>\n";
        flush(false);
    }
    st.channels = channels;
    // End is exclusive: a programme starting before it is written whole, so the last one may stop
    // past it.
    const qint64 end = startMs + qint64(days) * 86400000;
    const std::string filler(kFiller);
    for (int c = 0; c < channels; ++c) {
        const std::string id = "Ch" + std::to_string(c) + ".bench";
        qint64 t = startMs;
        while (t < end) {
            const int minutes = 10 + rng.below(47);  // 10 to 56 minutes, 33 on average
            const qint64 stop = t + qint64(minutes) * 60000;
            buf += "  <programme start=\"";
            appendTime(buf, t);
            buf += "\" stop=\"";
            appendTime(buf, stop);
            buf += "\" channel=\"" + id + "\">\n    <title lang=\"en\">";
            const int words = 1 + rng.below(4);
            for (int w = 0; w < words; ++w) {
                if (w) buf += ' ';
                buf += kWords[rng.below(kWordCount)];
            }
            if (rng.below(8) == 0) buf += " &amp; Friends";
            buf += "</title>\n";
            if (rng.below(3) == 0) buf += "    <sub-title lang=\"en\">Part " + std::to_string(1 + rng.below(9)) + "</sub-title>\n";
            // One programme in four has no description; the rest ask for 40 to 419 bytes.
            const int descLen = rng.below(4) == 0 ? 0 : 40 + rng.below(380);
            if (descLen > 0) {
                // A random start moved forward onto a character start; appending the whole text
                // lets the slice run past its end.
                size_t from = size_t(rng.below(int(filler.size()) - 100));
                while ((uchar(filler[from]) & 0xC0) == 0x80) ++from;
                std::string desc = filler.substr(from) + filler;
                // Cutting can split a character, so the loops drop trailing continuation bytes and
                // their lead byte; a whole multi-byte last character goes too.
                desc.resize(size_t(descLen));
                while (!desc.empty() && (uchar(desc.back()) & 0xC0) == 0x80) desc.pop_back();
                while (!desc.empty() && uchar(desc.back()) >= 0xC0) desc.pop_back();
                // One description in ten is CDATA with raw ampersands; the others escape them.
                if (rng.below(10) == 0) buf += "    <desc lang=\"en\"><![CDATA[" + desc + "]]></desc>\n";
                else {
                    std::string esc;
                    for (char ch : desc) {
                        if (ch == '&') esc += "&amp;";
                        else esc += ch;
                    }
                    buf += "    <desc lang=\"en\">" + esc + "</desc>\n";
                }
            }
            buf += "    <category lang=\"en\">" + std::string(kWords[rng.below(kWordCount)]) + "</category>\n";
            if (rng.below(2) == 0)
                buf += "    <episode-num system=\"xmltv_ns\">" + std::to_string(rng.below(9)) + "." +
                       std::to_string(rng.below(30)) + ".</episode-num>\n";
            buf += "  </programme>\n";
            ++st.programmes;
            t = stop;
            flush(false);
        }
    }
    buf += "</tv>\n";
    flush(true);
    // Closing before the size is read makes the gzip trailer and buffered bytes reach the disk.
    sink.close();
    st.fileBytes = QFileInfo(path).size();
    return st;
}

} // namespace kv::bench

/*
 * Reads mDNS packets with a bounds-checked cursor and builds queries, then gathers records into
 * Cast devices. parseDnsPacket reads the header, skips the questions and decodes each record's
 * name, type and data; any fault stops it, but the records read so far are kept.
 * CastServiceCollector links the records: PTR names an instance, SRV gives its host and port, TXT
 * its key=value pairs, and A maps a host to an address. devices() and missing() read this shared
 * state in first-seen order, and missing() lists the follow-up questions to ask.
 */
#include "cast/mdns.h"

#include <QtEndian>

namespace kv {

namespace {

constexpr int kMaxName = 255;

struct Reader {
    const QByteArray &data;
    qsizetype pos = 0;
    QString error;

    // Written as pos <= size - n rather than pos + n <= size, so a large n cannot overflow; a
    // negative n, which comes from a bad count, fails.
    bool have(qsizetype n) const { return n >= 0 && pos <= data.size() - n; }

    bool u16(quint16 &out) {
        if (!have(2)) return fail("a number is cut off");
        out = qFromBigEndian<quint16>(data.constData() + pos);
        pos += 2;
        return true;
    }
    bool u32(quint32 &out) {
        if (!have(4)) return fail("a number is cut off");
        out = qFromBigEndian<quint32>(data.constData() + pos);
        pos += 4;
        return true;
    }
    bool fail(const char *why) {
        if (error.isEmpty()) error = QString::fromLatin1(why);
        return false;
    }

    // A name at `pos` (moved past it). Pointers must point before the label that holds them, so
    // every jump goes backwards and the walk ends.
    bool name(QString &out) {
        QByteArray text;
        // at walks the labels and pointers, while resume holds where the caller's cursor continues
        // after the first pointer.
        qsizetype at = pos;
        qsizetype resume = -1;
        int total = 0;
        int jumps = 0;
        for (;;) {
            if (at < 0 || at >= data.size()) return fail("a name runs past the end of the packet");
            const auto length = quint8(data[at]);
            if (length == 0) {
                ++at;
                break;
            }
            // A length byte whose top two bits are set starts a two-byte pointer with a 14-bit
            // offset. For example, 0xc0 0x0c jumps to byte 12, just past the header.
            if ((length & 0xc0) == 0xc0) {
                if (at + 1 >= data.size()) return fail("a name pointer is cut off");
                const qsizetype to = qsizetype(((length & 0x3f) << 8) | quint8(data[at + 1]));
                // Only backward jumps are taken, so offsets strictly fall and the walk must end;
                // the 64-jump cap bounds the work as well.
                if (to >= at) return fail("a name pointer that does not point back");
                if (++jumps > 64) return fail("a name with too many pointers");
                // Only the first pointer sets resume: the name ends two bytes after that pointer,
                // whatever later jumps visit.
                if (resume < 0) resume = at + 2;
                at = to;
                continue;
            }
            // Top bits 01 or 10 are label kinds this reader does not take.
            if (length & 0xc0) return fail("a name label of an unknown kind");
            if (at + 1 + length > data.size()) return fail("a name label runs past the end of the packet");
            // Each label counts its bytes plus its length byte; for "tv.local", 3 + 6 = 9 toward
            // the 255 cap.
            total += length + 1;
            if (total > kMaxName) return fail("a name longer than 255 bytes");
            if (!text.isEmpty()) text.append('.');
            text.append(data.constData() + at + 1, length);
            at += 1 + length;
        }
        pos = resume >= 0 ? resume : at;
        out = QString::fromUtf8(text);
        return true;
    }
};

} // namespace

DnsPacket parseDnsPacket(const QByteArray &packet) {
    DnsPacket out;
    Reader in{packet};
    quint16 flags = 0, questions = 0, answers = 0, authorities = 0, additionals = 0;
    // The header is six 16-bit fields, 12 bytes; the id is kept and the counts drive the loops
    // below.
    if (!in.u16(out.id) || !in.u16(flags) || !in.u16(questions) || !in.u16(answers) || !in.u16(authorities) ||
        !in.u16(additionals)) {
        out.error = QStringLiteral("a header shorter than 12 bytes");
        return out;
    }
    // The top flag bit marks a response; the collector ignores queries.
    out.response = flags & 0x8000;
    // Questions are only read past: an answer may repeat them ahead of its records.
    for (int i = 0; i < questions; ++i) {
        QString name;
        quint16 type = 0, cls = 0;
        if (!in.name(name) || !in.u16(type) || !in.u16(cls)) {
            out.error = in.error;
            return out;
        }
    }
    // Summed in int, so three counts of up to 65535 each cannot wrap.
    const int records = int(answers) + authorities + additionals;
    for (int i = 0; i < records; ++i) {
        DnsRecord record;
        quint16 cls = 0, length = 0;
        quint32 ttl = 0;
        if (!in.name(record.name) || !in.u16(record.type) || !in.u16(cls) || !in.u32(ttl) || !in.u16(length)) {
            out.error = in.error;
            return out;
        }
        // The record's data length is checked against the packet before any of its data is read.
        if (!in.have(length)) {
            out.error = QStringLiteral("a record runs past the end of the packet");
            return out;
        }
        const qsizetype end = in.pos + length;
        // Names are lower-cased so later comparisons ignore case; PTR and SRV targets keep their
        // written case.
        record.name = record.name.toLower();
        bool ok = true;
        switch (DnsType(record.type)) {
        // A PTR or SRV target may be a compressed name pointing back into earlier records.
        case DnsType::PTR: ok = in.name(record.target); break;
        case DnsType::SRV: {
            quint16 priority = 0, weight = 0;
            ok = in.u16(priority) && in.u16(weight) && in.u16(record.port) && in.name(record.target);
            break;
        }
        case DnsType::TXT:
            // TXT data is a run of strings, each one length byte followed by that many bytes,
            // until the record's end.
            while (in.pos < end) {
                const auto size = quint8(packet[in.pos]);
                if (in.pos + 1 + size > end) {
                    ok = in.fail("a text runs past its record");
                    break;
                }
                record.texts << QString::fromUtf8(packet.constData() + in.pos + 1, size);
                in.pos += 1 + size;
            }
            break;
        case DnsType::A:
            // An A record is exactly four bytes, written out as a dotted quad.
            if (length != 4) {
                ok = in.fail("an address record that is not 4 bytes");
                break;
            }
            record.address = QStringLiteral("%1.%2.%3.%4")
                                 .arg(quint8(packet[in.pos]))
                                 .arg(quint8(packet[in.pos + 1]))
                                 .arg(quint8(packet[in.pos + 2]))
                                 .arg(quint8(packet[in.pos + 3]));
            break;
        default: break;
        }
        // A name read in PTR or SRV data can run beyond the record's declared length; that is an
        // error too.
        if (!ok || in.pos > end) {
            out.error = in.error.isEmpty() ? QStringLiteral("a record's data runs past its length") : in.error;
            return out;
        }
        // Jumping to end skips the data of other types (AAAA among them) and any unread tail of a
        // known type.
        in.pos = end;
        out.records << record;
    }
    return out;
}

QByteArray buildDnsQuery(const QList<std::pair<QString, DnsType>> &questions, quint16 id) {
    // A 12-byte header of zeros: flags 0 is a standard query, and only the question count at
    // offset 4 is set.
    QByteArray out(12, '\0');
    qToBigEndian(id, out.data());
    qToBigEndian(quint16(questions.size()), out.data() + 4);
    for (const auto &[name, type] : questions) {
        // Empty labels are skipped, so a trailing dot or a doubled dot adds no zero-length label
        // that would end the name early.
        for (const QString &label : name.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
            // A label is cut to 63 bytes, because the top two bits of its length byte mark the
            // label's kind.
            const QByteArray bytes = label.toUtf8().left(63);
            out.append(char(bytes.size()));
            out.append(bytes);
        }
        out.append('\0');
        char tail[4];
        qToBigEndian(quint16(type), tail);
        qToBigEndian(quint16(0x8001), tail + 2); // class IN, unicast answer wanted
        out.append(tail, 4);
    }
    return out;
}

QString castDisplayName(const QString &serviceName, const QHash<QString, QString> &txt) {
    QStringList parts;
    // Model first, then friendly name: md "Model" and fn "Kitchen" give "Model - Kitchen"; blank
    // values are dropped.
    for (const char *key : {"md", "fn"}) {
        const QString value = txt.value(QString::fromLatin1(key)).trimmed();
        if (!value.isEmpty()) parts << value;
    }
    return parts.isEmpty() ? serviceName : parts.join(QStringLiteral(" - "));
}

void CastServiceCollector::addPacket(const QByteArray &packet) {
    const DnsPacket parsed = parseDnsPacket(packet);
    // Queries are skipped; a response that stopped parsing part way still gives the records before
    // the fault.
    if (!parsed.response) return;
    addRecords(parsed.records);
}

void CastServiceCollector::addRecords(const QList<DnsRecord> &records) {
    const QString type = QString::fromLatin1(kCastServiceType);
    // The first sighting of an instance, in any record kind, fixes its place in m_order and the
    // case it was written in.
    auto service = [this](const QString &instance) -> Service & {
        const QString key = instance.toLower();
        if (!m_services.contains(key)) {
            m_order << key;
            m_services[key].instance = instance;
        }
        return m_services[key];
    };
    // At least one character and a dot must come before the service type, so
    // "tv._googlecast._tcp.local" counts but the bare type does not.
    auto isInstance = [&type](const QString &name) {
        return name.size() > type.size() + 1 && name.endsWith(QLatin1Char('.') + type, Qt::CaseInsensitive);
    };
    // PTR first, so that SRV and TXT records of a packet count whatever their order.
    for (const DnsRecord &r : records)
        if (r.type == quint16(DnsType::PTR) && r.name == type && isInstance(r.target)) service(r.target);
    for (const DnsRecord &r : records) {
        // An SRV record with port 0 or no target is ignored; a later valid SRV for the same
        // instance replaces host and port.
        if (r.type == quint16(DnsType::SRV) && isInstance(r.name) && r.port != 0 && !r.target.isEmpty()) {
            Service &s = service(r.name);
            s.host = r.target.toLower();
            s.port = r.port;
            s.haveSrv = true;
        } else if (r.type == quint16(DnsType::TXT) && isInstance(r.name)) {
            Service &s = service(r.name);
            s.haveTxt = true;
            for (const QString &text : r.texts) {
                const qsizetype eq = text.indexOf(QLatin1Char('='));
                // Keys are lower-cased; an entry with no '=' or an empty key is dropped, and a
                // repeated key keeps its last value.
                if (eq > 0) s.txt.insert(text.left(eq).toLower(), text.mid(eq + 1));
            }
        } else if (r.type == quint16(DnsType::A) && !r.address.isEmpty()) {
            // Addresses are kept for any host, since the SRV that names the host may come in a
            // later packet; record names are already lower-cased, like SRV hosts.
            m_hosts.insert(r.name, r.address);
        }
    }
}

QList<CastDevice> CastServiceCollector::devices() const {
    QList<CastDevice> out;
    const QString suffix = QLatin1Char('.') + QString::fromLatin1(kCastServiceType);
    for (const QString &key : m_order) {
        const Service &s = m_services[key];
        const QString address = m_hosts.value(s.host);
        // A device needs both its SRV and an A address for that host; otherwise it waits for more
        // answers.
        if (!s.haveSrv || address.isEmpty()) continue;
        CastDevice device;
        // Every instance passed isInstance, so it ends with ".<type>" and cutting that length
        // leaves the service name.
        device.serviceName = s.instance.left(s.instance.size() - suffix.size());
        device.name = castDisplayName(device.serviceName, s.txt);
        device.address = address;
        device.port = s.port;
        out << device;
    }
    return out;
}

QList<std::pair<QString, DnsType>> CastServiceCollector::missing() const {
    QList<std::pair<QString, DnsType>> out;
    for (const QString &key : m_order) {
        const Service &s = m_services[key];
        // The A question is asked only once an SRV has named the host.
        if (!s.haveSrv) out.append({s.instance, DnsType::SRV});
        if (!s.haveTxt) out.append({s.instance, DnsType::TXT});
        if (s.haveSrv && !m_hosts.contains(s.host)) out.append({s.host, DnsType::A});
    }
    return out;
}

} // namespace kv

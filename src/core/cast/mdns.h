#pragma once
// Multicast DNS, as much as finding Cast devices needs: a query for the `_googlecast._tcp`
// service and a reader of the answers' PTR, SRV, TXT and A records (with compressed names), and a
// collector that turns the records of any number of answers into devices.
//
// Answers come from anything on the local network: the reader checks every length and offset,
// follows a compression pointer only backwards (so a name can never loop) and caps names at 255
// bytes; a packet that does not parse gives what it held up to the fault.
#include "cast/cast_device.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

inline constexpr char kCastServiceType[] = "_googlecast._tcp.local";

enum class DnsType : quint16 { A = 1, PTR = 12, TXT = 16, AAAA = 28, SRV = 33, ANY = 255 };

struct DnsRecord {
    QString name;  // lower-cased, labels joined by '.', no trailing dot
    quint16 type = 0;
    QString target;     // PTR: the instance name; SRV: the host name (as written, not lower-cased)
    quint16 port = 0;   // SRV
    QStringList texts;  // TXT: its strings
    QString address;    // A: dotted quad
};

struct DnsPacket {
    quint16 id = 0;
    bool response = false;
    QList<DnsRecord> records; // answers, authorities and additionals in order
    QString error;            // set when the packet stopped parsing (the records before it stay)
};

DnsPacket parseDnsPacket(const QByteArray &packet);

// A query with the given questions (name and type), class IN, asking for a unicast answer.
QByteArray buildDnsQuery(const QList<std::pair<QString, DnsType>> &questions, quint16 id = 0);

// Collects the records of many answers and gives the devices they describe, each once, in the
// order their service was first seen.
class CastServiceCollector {
public:
    void addPacket(const QByteArray &packet);
    void addRecords(const QList<DnsRecord> &records);
    // Devices whose service has a host with an IPv4 address and a port.
    QList<CastDevice> devices() const;
    // What is still missing: instances without SRV or TXT, hosts without an address.
    QList<std::pair<QString, DnsType>> missing() const;

private:
    struct Service {
        QString instance; // as written
        QString host;
        quint16 port = 0;
        bool haveSrv = false;
        bool haveTxt = false;
        QHash<QString, QString> txt;
    };
    QStringList m_order;               // instance names, lower-cased
    QHash<QString, Service> m_services; // by lower-cased instance name
    QHash<QString, QString> m_hosts;    // lower-cased host name -> IPv4 address
};

// The display name of a service: the model and the friendly name of its text record, the present
// ones joined by " - ", else the service name.
QString castDisplayName(const QString &serviceName, const QHash<QString, QString> &txt);

} // namespace kv

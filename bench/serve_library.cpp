// Serves a large generated Xtream account on loopback until stopped, for walking the application
// by hand (or by a script) on a library of a realistic size:
//
//   serve_library [channels films series]     (default 100000 150000 40000)
//
// Its guide (xmltv.php) holds 2,000 channels of 40 half-hour programmes around the present time.
// It prints the server address, user and password to type into the setup screen's Xtream form.
#include "common/xtream_gen.h"
#include "support/fake_xtream.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>

using namespace kv;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments().mid(1);
    const int channels = args.size() > 0 ? std::max(10, args[0].toInt()) : 100000;
    const int films = args.size() > 1 ? std::max(10, args[1].toInt()) : 150000;
    const int series = args.size() > 2 ? std::max(10, args[2].toInt()) : 40000;

    test::FakeXtream xtream(QStringLiteral("walk"), QStringLiteral("walk"));
    const QList<QByteArray> lists = bench::makeXtreamCatalog(channels, films, series, true);
    for (int i = 0; i < kXtreamListCount; ++i)
        xtream.setList(XtreamList(i), lists[i]);
    xtream.setGuide(test::Reply::text(bench::makeXtreamGuide(std::min(channels, 2000), 40,
                                                             QDateTime::currentMSecsSinceEpoch()),
                                      "application/xml"));
    std::printf("%s walk walk (%d channels, %d films, %d series)\n", qPrintable(xtream.serverAddress()), channels,
                films, series);
    return app.exec();
}

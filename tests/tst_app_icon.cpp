// The application icon: the registry of icons, the service over the native channel, and the
// desktop side of the channel that makes the picture the windows' icon. Also the version and the
// device kind.
#include "util/wait.h"
#include "platform/dock_icon.h"
#include "system/app_info.h"
#include "state/settings_state.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>

using namespace kv;

namespace {

// A native side that records what it got and answers as told.
class FakeChannel final : public AppIconChannel {
public:
    enum Mode { yes, no, silent, fails };
    Mode mode = yes;
    QString method;
    QByteArray bytes;
    int calls = 0;

    QCoro::Task<std::optional<bool>> invoke(QString m, QByteArray argument) override {
        ++calls;
        method = m;
        bytes = argument;
        if (mode == fails) throw std::runtime_error("native error");
        if (mode == silent) co_return std::nullopt;
        co_return mode == yes;
    }
};

QByteArray resource(const QString &path) {
    QFile f(QStringLiteral(":/") + path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where two pictures differ by more than the premultiplied-alpha round trip of an icon can change
// (one step per channel); empty when they match.
QString pictureDifference(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 against %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int worst = std::max(
                {std::abs(qAlpha(p[col]) - qAlpha(q[col])), std::abs(qRed(p[col]) - qRed(q[col])),
                 std::abs(qGreen(p[col]) - qGreen(q[col])), std::abs(qBlue(p[col]) - qBlue(q[col]))});
            if (worst > 1)
                return QStringLiteral("pixel (%1, %2): %3 against %4")
                    .arg(col)
                    .arg(row)
                    .arg(p[col], 8, 16, QLatin1Char('0'))
                    .arg(q[col], 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

} // namespace

class TstAppIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        AppIconService::setChannel(nullptr);
        AppIconService::setAssetRoot(QStringLiteral(":/"));
    }

    void icons() {
        QStringList keys, labels;
        for (const AppIcon &i : AppIcon::all()) {
            keys << i.key();
            labels << i.label();
            // Every picture is there.
            QVERIFY2(!QImage::fromData(resource(i.asset()), "PNG").isNull(), qPrintable(i.asset()));
        }
        QCOMPARE(keys, QStringList({"crown", "bold", "signal", "screen"}));
        QCOMPARE(labels, QStringList({"Crown", "Bold B", "Signal", "Screen"}));
        QCOMPARE(AppIcon(AppIcon::bold).asset(), QStringLiteral("assets/app_icons/bold.png"));
        QCOMPARE(AppIcon(AppIcon::screen).description(), QStringLiteral("A TV with a play button."));
    }

    void fromKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("icon");
        QTest::newRow("bold") << "bold" << "bold";
        QTest::newRow("signal") << "signal" << "signal";
        QTest::newRow("unknown") << "rocket" << "crown";
        QTest::newRow("case") << "Bold" << "crown";
        QTest::newRow("empty") << "" << "crown";
    }
    void fromKey() {
        QFETCH(QString, key);
        QFETCH(QString, icon);
        QCOMPARE(AppIcon::fromKey(key).key(), icon);
    }

    void restoreAppliesTheStoredIcon_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asset");
        QTest::newRow("bold") << "bold" << "assets/app_icons/bold.png";
        QTest::newRow("no such icon") << "rocket" << "assets/app_icons/crown.png";
    }
    void restoreAppliesTheStoredIcon() {
        QFETCH(QString, stored);
        QFETCH(QString, asset);
        FakeChannel native;
        AppIconService::setChannel(&native);
        SettingsState settings;
        settings.set(QStringLiteral("appIcon"), toStd(stored));
        kv::waitTask(AppIconService::restore(AppIcon::fromKey(settings.appIcon())));
        QCOMPARE(native.calls, 1);
        QCOMPARE(native.method, QStringLiteral("setDockIcon"));
        QCOMPARE(native.bytes, resource(asset));
    }

    void setReportsOnlyWhatTheNativeSideSays() {
        FakeChannel native;
        AppIconService::setChannel(&native);
        QVERIFY(kv::waitTask(AppIconService::set(AppIcon::signal)));
        native.mode = FakeChannel::no;
        QVERIFY(!kv::waitTask(AppIconService::set(AppIcon::signal)));
        native.mode = FakeChannel::silent;
        QVERIFY(!kv::waitTask(AppIconService::set(AppIcon::signal)));
        native.mode = FakeChannel::fails;
        QVERIFY(!kv::waitTask(AppIconService::set(AppIcon::signal)));
        AppIconService::setChannel(nullptr);
        QVERIFY(!kv::waitTask(AppIconService::set(AppIcon::signal)));
        QVERIFY(!kv::waitTask(AppIconService::current()));
    }

    void aMissingPictureGivesFalse() {
        FakeChannel native;
        AppIconService::setChannel(&native);
        QTemporaryDir empty;
        AppIconService::setAssetRoot(empty.path());
        QVERIFY(!kv::waitTask(AppIconService::set(AppIcon::crown)));
        QCOMPARE(native.calls, 0);
    }

    void theDesktopChannelSetsTheWindowIcon() {
        DockIconChannel native;
        AppIconService::setChannel(&native);
        QVERIFY(kv::waitTask(AppIconService::set(AppIcon::screen)));
        const QImage expected = QImage::fromData(resource(AppIcon(AppIcon::screen).asset()), "PNG");
        const QImage shown = QGuiApplication::windowIcon().pixmap(expected.size()).toImage();
        QVERIFY(!expected.isNull());
        QString difference = pictureDifference(shown, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Another icon is told apart.
        const QImage crown = QImage::fromData(resource(AppIcon(AppIcon::crown).asset()), "PNG");
        QVERIFY(!pictureDifference(crown.scaled(expected.size()), expected).isEmpty());

        // Bytes that are no picture change nothing; other methods have no handler.
        QCOMPARE(kv::waitTask(native.invoke(QStringLiteral("setDockIcon"), QByteArray("not a png"))),
                 std::optional<bool>(false));
        difference =
            pictureDifference(QGuiApplication::windowIcon().pixmap(expected.size()).toImage(), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(kv::waitTask(native.invoke(QStringLiteral("bounce"), QByteArray())), std::nullopt);
    }

    void versionAndDevice() {
        QCOMPARE(appVersion(), QStringLiteral("0.3.0b50"));
        kv::waitTask(DeviceInfo::init());
        QVERIFY(!DeviceInfo::isTv());
        SettingsState s;
        QVERIFY(!s.isTv());  // "auto" follows the device
    }
};

QTEST_MAIN(TstAppIcon)
#include "tst_app_icon.moc"

#pragma once
// One page of the settings by itself in a window (settings_page_window.h), for the tests that
// drive a page by keys.
//
//   test::PageWindow w(fixture, "AppearancePage");
//   QVERIFY2(w.page, qPrintable(w.error));
//   w.key(Qt::Key_Down);
//   QQuickItem *row = w.find(u"tvModeRow"_qs);
#include "settings_page_window.h"

namespace kv::test {

struct PageWindow : SettingsPageWindow {
    PageWindow(StateFixture &f, const QByteArray &type, QSize size = QSize(1000, 700), bool tv = false)
        : SettingsPageWindow(f, QString::fromUtf8(type), size, tv) {}

    QString focusedName() const { return nearestFocusedName(); }
    void key(int k) { press(Qt::Key(k)); }
};

} // namespace kv::test

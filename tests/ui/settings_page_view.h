#pragma once
// One settings page alone in a window (settings_page_window.h), with the row texts and a walk down
// the page.
//
//   test::StateFixture f;
//   test::SettingsPageView view(f, u"DataPage"_qs);
//   QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
//   view.press(Qt::Key_Down);
//   QCOMPARE(view.focusedRow(), u"restoreBackupRow"_qs);
#include "settings_page_window.h"
#include "settings_rows.h"

namespace kv::test {

struct SettingsPageView : SettingsPageWindow {
    SettingsPageView(StateFixture &f, const QString &file, QSize size = QSize(1000, 720), bool tv = false)
        : SettingsPageWindow(f, file, size, tv) {}

    QQuickItem *host() const { return sheetHost; }
    // The object name of the registered control that holds the focus.
    QString focusedRow() const { return nearestFocusedName(); }
    // Moves the focus down until the named control has it; false when it never does.
    bool downTo(const QString &name, int most = 30) {
        for (int i = 0; i < most && focusedRow() != name; ++i) press(Qt::Key_Down);
        return focusedRow() == name;
    }
    void click(QQuickItem *item) {
        QTest::qWait(30); // rows just made are laid out first
        SettingsPageWindow::click(item);
    }
    int sheets() const { return sheetCount(); }
    QString toast() const { return messageBar(); }
    void hideToast() {
        if (QQuickItem *bar = find(QStringLiteral("messageBar"))) QMetaObject::invokeMethod(bar, "hide");
        (void)QTest::qWaitFor([&] { return toast().isEmpty(); }, 2000);
    }
    QStringList rows() const { return settingsRows(page); }
};

} // namespace kv::test

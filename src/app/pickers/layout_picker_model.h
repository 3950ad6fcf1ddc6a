#pragma once
// The rules of the layout picker: the groups and their cards, the columns for a width, the choice
// of a layout (remembering the layout in use before the first change of this visit) and the way
// back to it. The remembered layout lives as long as the model, which lives as long as the picker.
#include "models/ui_layout.h"
#include "state/settings_state.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class LayoutPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The settings it reads and writes; by default the application's.
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    // The key of the current layout (an unknown stored key counts as "marquee").
    Q_PROPERTY(QString current READ current NOTIFY changed FINAL)
    // The key of the remembered previous layout; empty when none.
    Q_PROPERTY(QString previous READ previous NOTIFY changed FINAL)
    // The English label of the previous layout (translated when shown); empty when none.
    Q_PROPERTY(QString previousLabel READ previousLabel NOTIFY changed FINAL)
    // Whether the way-back bar shows: a previous layout is remembered and it is not current.
    Q_PROPERTY(bool wayBack READ wayBack NOTIFY changed FINAL)
    // The names of the groups in their order ("everyday", "liveTv", "suggest", "simple").
    Q_PROPERTY(QStringList groups READ groups CONSTANT FINAL)

public:
    explicit LayoutPickerModel(QObject *parent = nullptr);

    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);

    QString current() const;
    QString previous() const;
    QString previousLabel() const;
    bool wayBack() const;
    QStringList groups() const;
    // The English label and blurb of a group (by name) and of a layout (by key); translated when
    // shown.
    Q_INVOKABLE static QString groupLabel(const QString &group);
    Q_INVOKABLE static QString groupBlurb(const QString &group);
    Q_INVOKABLE static QString labelOf(const QString &key) { return UiLayout::fromKey(key).label(); }
    Q_INVOKABLE static QString blurbOf(const QString &key) { return UiLayout::fromKey(key).blurb(); }
    // The keys of a group's layouts in registry order.
    Q_INVOKABLE static QStringList layoutsOf(const QString &group);

    // The number of columns for a content width: 3 from 840, 2 from 640, else 1.
    Q_INVOKABLE static int columnsFor(double width);
    // The cards of one group laid out for a content width: rows of layout keys, each row as long
    // as the column count, a last row that is not full padded with empty keys.
    Q_INVOKABLE QVariantList cardsFor(const QString &group, double width) const;
    // Makes a layout current (nothing when it already is), remembering the layout in use before
    // the first change.
    Q_INVOKABLE void pick(const QString &key);
    // Returns to the remembered layout and forgets it.
    Q_INVOKABLE void goBack();

Q_SIGNALS:
    void settingsChanged();
    void changed();

private:
    UiLayout currentLayout() const;

    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_connection;
    std::optional<UiLayout> m_previous;
};

} // namespace kv

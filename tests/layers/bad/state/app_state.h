#pragma once
#include "app/root_view.h"
#include "net/peek.h"
#include <QtQuick/QQuickItem>

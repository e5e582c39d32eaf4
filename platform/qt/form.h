// The form's factory, and what assistive technology is told of the form's widgets.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include "common.h"

namespace platform::backend::qt {

std::unique_ptr<FormPeer> NewFormPeer(TForm& form);
QAccessibleInterface* AccessibleFor(const QString& key, QObject* object);

}  // namespace platform::backend::qt

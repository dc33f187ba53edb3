#pragma once

#include <QString>

namespace Platform {

// The application id as a D-Bus object path, as the desktops derive it
// ("org.example.App" → "/org/example/App"); a path element allows only ASCII
// letters, digits and '_', so anything else becomes '_'.
QString appObjectPath(const QString &appId);

} // namespace Platform

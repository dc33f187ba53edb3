#include "platform/dbuspath.h"

namespace Platform {

QString appObjectPath(const QString &appId)
{
    QString path = QStringLiteral("/");
    for (const QChar c : appId) {
        if (c == QLatin1Char('.'))
            path += QLatin1Char('/');
        else if (c.unicode() < 128 && c.isLetterOrNumber())
            path += c;
        else
            path += QLatin1Char('_');
    }
    return path;
}

} // namespace Platform

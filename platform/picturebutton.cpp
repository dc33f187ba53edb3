#include "platform/picturebutton.h"

#include <QFile>
#include <QIcon>

PictureButton::PictureButton(QWidget *parent, const QString &svgResource, const QSize &pictureSize,
                             const QString &hint)
    : QToolButton(parent), m_svgResource(svgResource)
{
    if (!QFile::exists(svgResource))
        qWarning("PictureButton: no picture at %s", qPrintable(svgResource));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Like a speed button it never takes the focus from the text it acts on.
    setFocusPolicy(Qt::NoFocus);
    setIconSize(pictureSize);
    setIcon(QIcon(svgResource));
    setHint(hint);
}

void PictureButton::setHint(const QString &hint)
{
    m_hint = hint;
    setToolTip(hint);
}

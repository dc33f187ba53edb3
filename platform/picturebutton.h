#pragma once

#include <QIcon>
#include <QToolButton>

// An SVG resource as an icon: parsed when first drawn, each size drawn once.
// Its available sizes are the picture's own and twice that, which is what a
// window system is offered for a window icon.
QIcon svgPicture(const QString &svgResource);

// A flat button that shows one picture and no text; its hint is the tool tip.
// The picture is an SVG, so it stays sharp at any device pixel ratio.
class PictureButton : public QToolButton
{
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const QString &svgResource, const QSize &pictureSize,
                  const QString &hint = {});

    QString hint() const { return m_hint; }
    // An empty hint shows no tool tip.
    void setHint(const QString &hint);

    QString pictureResource() const { return m_svgResource; }

private:
    QString m_svgResource;
    QString m_hint;
};

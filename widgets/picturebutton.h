#pragma once

#include <QIcon>
#include <QImage>
#include <QToolButton>

// An SVG resource as an icon, each size drawn once. A size the build made a
// bitmap of comes from that bitmap; any other is drawn from the SVG, parsed
// when first needed. Its available sizes are the picture's own and twice
// that, which is what a window system is offered for a window icon.
QIcon svgPicture(const QString &svgResource);

// Where the build puts the bitmap of ":/icons/NAME.svg" at a size:
// ":/pictures/NAME/WxH.argb" (resources/CMakeLists.txt), the pixels as the SVG
// draws them (widgets/rawbitmap.h); empty for other files.
QString pictureBitmapPath(const QString &svgResource, const QSize &size);
// That bitmap as an image, null when the build made none of that size.
QImage pictureBitmap(const QString &svgResource, const QSize &size);

// How the pictures drawn so far in this process were made.
struct PictureStats
{
    int fromBitmap = 0;
    int fromSvg = 0;
};
PictureStats pictureStats();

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

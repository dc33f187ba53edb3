#pragma once

#include <QToolButton>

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

#include "platform/picturebutton.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

// Qt's own SVG icons parse the file twice when created and again for every
// size drawn, and offer a window system four sizes it did not ask for. This
// one parses the picture once, when it is first needed, and draws each size
// and mode once.
class SvgPictureEngine final : public QIconEngine
{
public:
    explicit SvgPictureEngine(const QString &file) : m_shared(std::make_shared<Shared>(file)) {}

    QIconEngine *clone() const override { return new SvgPictureEngine(*this); }
    QString key() const override { return QStringLiteral("SvgPicture"); }
    bool isNull() override { return !renderer().isValid(); }

    // The picture's own size, fitted into the size asked for.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QSize own = renderer().defaultSize();
        if (!own.isEmpty())
            own.scale(size, Qt::KeepAspectRatio);
        return own;
    }

    // The picture's own size and twice that for dense screens: what a window
    // icon is offered in.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        const QSize own = renderer().defaultSize();
        if (own.isEmpty())
            return {};
        return {own, own * 2};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize fitted = actualSize(size, mode, state);
        if (fitted.isEmpty())
            return {};
        const QString cacheKey =
            QStringLiteral("%1x%2/%3").arg(fitted.width()).arg(fitted.height()).arg(int(mode));
        if (const auto found = m_shared->pixmaps.constFind(cacheKey);
            found != m_shared->pixmaps.cend())
            return *found;

        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer().render(&painter);
        painter.end();
        QPixmap result = QPixmap::fromImage(std::move(image));
        // Disabled and selected looks come from the style, as for any icon.
        if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, result, &option);
            if (!generated.isNull())
                result = generated;
        }
        m_shared->pixmaps.insert(cacheKey, result);
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

private:
    // Shared by the copies QIcon makes; they all draw the same picture.
    struct Shared
    {
        explicit Shared(const QString &svgFile) : file(svgFile) {}
        QString file;
        std::unique_ptr<QSvgRenderer> renderer;
        QHash<QString, QPixmap> pixmaps;
    };

    QSvgRenderer &renderer()
    {
        if (!m_shared->renderer)
            m_shared->renderer = std::make_unique<QSvgRenderer>(m_shared->file);
        return *m_shared->renderer;
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace

QIcon svgPicture(const QString &svgResource)
{
    return QIcon(new SvgPictureEngine(svgResource));
}

PictureButton::PictureButton(QWidget *parent, const QString &svgResource, const QSize &pictureSize,
                             const QString &hint)
    : QToolButton(parent), m_svgResource(svgResource)
{
    if (!QFile::exists(svgResource))
        qWarning("PictureButton: no picture at %s", qPrintable(svgResource));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Like a speed button, a click leaves the focus in the text it acts on; a
    // window that wants the button in its Tab chain gives it Qt::TabFocus.
    setFocusPolicy(Qt::NoFocus);
    setIconSize(pictureSize);
    setIcon(svgPicture(svgResource));
    setHint(hint);
}

void PictureButton::setHint(const QString &hint)
{
    m_hint = hint;
    setToolTip(hint);
}

#include "widgets/picturebutton.h"

#include "widgets/rawbitmap.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <memory>
#include <optional>

namespace {

PictureStats stats;

// The size the SVG's root element declares, read without parsing the drawing;
// empty when the file is missing or the size is not in plain pixels.
QSize declaredSize(const QString &file)
{
    QFile svg(file);
    if (!svg.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        bool wide = false;
        bool high = false;
        const QSize size(xml.attributes().value(QLatin1String("width")).toInt(&wide),
                         xml.attributes().value(QLatin1String("height")).toInt(&high));
        return wide && high ? size : QSize();
    }
    return {};
}

// Qt's own SVG icons parse the file twice when created and again for every
// size drawn, and offer a window system four sizes it did not ask for. This
// one draws each size and mode once: from the bitmap the build made for that
// size when there is one (the sizes the windows draw at start, at 100 % and
// 200 %), else from the SVG, parsed when first needed.
class SvgPictureEngine final : public QIconEngine
{
public:
    explicit SvgPictureEngine(const QString &file) : m_shared(std::make_shared<Shared>(file)) {}

    QIconEngine *clone() const override { return new SvgPictureEngine(*this); }
    QString key() const override { return QStringLiteral("SvgPicture"); }
    bool isNull() override { return ownSize().isEmpty(); }

    // The picture's own size, fitted into the size asked for.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QSize own = ownSize();
        if (!own.isEmpty())
            own.scale(size, Qt::KeepAspectRatio);
        return own;
    }

    // The picture's own size and twice that for dense screens: what a window
    // icon is offered in.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        const QSize own = ownSize();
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

        QPixmap result = QPixmap::fromImage(draw(fitted));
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
        std::optional<QSize> own;
        std::unique_ptr<QSvgRenderer> renderer;
        QHash<QString, QPixmap> pixmaps;
    };

    QSize ownSize()
    {
        if (!m_shared->own) {
            QSize own = declaredSize(m_shared->file);
            // The renderer warns on a missing file: that one is simply null.
            if (own.isEmpty() && QFile::exists(m_shared->file))
                own = renderer().defaultSize();
            m_shared->own = own;
        }
        return *m_shared->own;
    }

    QImage draw(const QSize &size)
    {
        // A size without a bitmap (Qt's own window decorations on GNOME ask
        // for 22 pixels) is drawn from the SVG.
        if (QImage bitmap = pictureBitmap(m_shared->file, size); !bitmap.isNull()) {
            ++stats.fromBitmap;
            return bitmap;
        }
        ++stats.fromSvg;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer().render(&painter);
        painter.end();
        return image;
    }

    QSvgRenderer &renderer()
    {
        if (!m_shared->renderer)
            m_shared->renderer = std::make_unique<QSvgRenderer>(m_shared->file);
        return *m_shared->renderer;
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace

QImage pictureBitmap(const QString &svgResource, const QSize &size)
{
    return readRawBitmap(pictureBitmapPath(svgResource, size), size);
}

QString pictureBitmapPath(const QString &svgResource, const QSize &size)
{
    const QLatin1String icons(":/icons/");
    const QLatin1String svg(".svg");
    if (!svgResource.startsWith(icons) || !svgResource.endsWith(svg))
        return {};
    const QStringView name =
        QStringView(svgResource)
            .sliced(icons.size(), svgResource.size() - icons.size() - svg.size());
    return QStringLiteral(":/pictures/%1/%2x%3.argb")
        .arg(name)
        .arg(size.width())
        .arg(size.height());
}

PictureStats pictureStats()
{
    return stats;
}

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

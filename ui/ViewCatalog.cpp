#include "ViewCatalog.h"

#include "UiLogging.h"

#include <QHash>
#include <QResource>

namespace {

// A folder of the compiled-in resources, read through QResource, which keeps the listing
// of a folder's entries to its subclasses. QDirIterator over the same folders builds a
// file-info record per entry and cost about 70,000 instructions an entry, before the
// first frame.
class ResourceFolder : public QResource {
public:
    using QResource::QResource;
    using QResource::children;
    using QResource::isDir;
};

void addViews(const QString &folder, QHash<QString, QUrl> &out)
{
    const QLatin1String suffix(".qml");
    const QStringList entries = ResourceFolder(folder).children();
    for (const QString &entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry;
        if (entry.endsWith(suffix))
            out.insert(entry.chopped(suffix.size()), QUrl(QStringLiteral("qrc") + path));
        else if (entry != u"qmldir" && ResourceFolder(path).isDir()) // every module folder has one
            addViews(path, out);
    }
}

// The modules' files are compiled into the binary, so the table never changes while the
// app runs; it is read once.
const QHash<QString, QUrl> &viewTable()
{
    static const QHash<QString, QUrl> table = [] {
        QHash<QString, QUrl> out;
        addViews(QStringLiteral(":/qt/qml/Murvo"), out);
        return out;
    }();
    return table;
}

} // namespace

QUrl ViewCatalog::find(const QMetaObject *meta)
{
    const auto &table = viewTable();
    for (const QMetaObject *m = meta; m; m = m->superClass()) {
        const auto it = table.constFind(QString::fromLatin1(m->className()));
        if (it != table.cend())
            return *it;
    }
    return {};
}

QUrl ViewCatalog::viewFor(QObject *owner) const
{
    if (!owner)
        return {};
    const QUrl url = find(owner->metaObject());
    if (url.isEmpty())
        qCCritical(lcUi).noquote() << "No view for" << owner->metaObject()->className();
    return url;
}

QStringList ViewCatalog::viewNames()
{
    return viewTable().keys();
}

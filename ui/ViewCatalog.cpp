#include "ViewCatalog.h"

#include "UiLogging.h"

#include <QDirIterator>
#include <QHash>

namespace {

// The modules' files are compiled into the binary, so the table never changes while the
// app runs; it is read once.
const QHash<QString, QUrl> &viewTable()
{
    static const QHash<QString, QUrl> table = [] {
        QHash<QString, QUrl> out;
        // The suffix is checked by hand: a name filter is a regular expression compiled
        // for the walk, which cost more than the walk itself on the way to the first frame.
        const QLatin1String suffix(".qml");
        QDirIterator it(QStringLiteral(":/qt/qml/Murvo"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(suffix))
                continue;
            const qsizetype start = path.lastIndexOf(QLatin1Char('/')) + 1;
            out.insert(path.mid(start, path.size() - start - suffix.size()), QUrl(QStringLiteral("qrc") + path));
        }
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

/*
 * Turns an EPUB archive into a SourceBook in two passes. The container leads to the package
 * document, whose manifest and spine give the documents to read; the navigation document and the
 * NCX then fill one shared table of page and section labels, keyed by document and fragment. The
 * first pass loads each spine document and looks for headings anywhere in the book, because the
 * second hands that single answer to readXhtml along with each document's labels. The book is
 * touched only after the last document has been read.
 */
#include "epubreader.h"

#include "documentparagraphs.h"
#include "xhtmltext.h"
#include "ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

struct Package {
    QString title;
    QString folder; // of the package document, inside the archive
    QStringList spine; // archive paths, in reading order
    QString navigation; // EPUB 3 navigation document
    QString ncx; // EPUB 2 table of contents
};

// Hrefs are percent-encoded and relative to the document that holds them, archive paths are
// neither: "../Text/ch%201.xhtml" in folder "OEBPS/nav" becomes "OEBPS/Text/ch 1.xhtml".
QString resolve(const QString &folder, const QString &href)
{
    const QString decoded = QUrl::fromPercentEncoding(href.toUtf8());
    return QDir::cleanPath(folder.isEmpty() ? decoded : folder + u'/' + decoded);
}

bool readContainer(ZipArchive &archive, QString *packagePath, QString *error)
{
    QByteArray xml;
    if (!archive.read(QStringLiteral("META-INF/container.xml"), &xml, error))
        return false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // Takes the first rootfile. Malformed XML also ends the loop, and so gives the same error
        // as a container without one.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"rootfile") {
            *packagePath = reader.attributes().value(QStringLiteral("full-path")).toString();
            return true;
        }
    }
    *error = QStringLiteral("damaged: its container names no package");
    return false;
}

bool readPackage(ZipArchive &archive, const QString &path, Package *package, QString *error)
{
    QByteArray xml;
    if (!archive.read(path, &xml, error))
        return false;
    package->folder = QFileInfo(path).path();
    // For a package at the archive's root QFileInfo gives "."; an empty folder lets resolve use
    // the href alone.
    if (package->folder == u".")
        package->folder.clear();
    QHash<QString, QString> manifest;
    // Ids are gathered first and turned into paths after the loop, so an itemref is found whatever
    // the order of manifest and spine.
    QStringList spineIds;
    QString tocId;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == u"title" && reader.namespaceUri() == u"http://purl.org/dc/elements/1.1/"
            && package->title.isEmpty()) {
            package->title
                = reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        } else if (name == u"item") {
            const QString id = attributes.value(QStringLiteral("id")).toString();
            const QString href
                = resolve(package->folder, attributes.value(QStringLiteral("href")).toString());
            manifest.insert(id, href);
            // The attribute is a space-separated list, so "nav scripted" counts but "navigation"
            // does not.
            if (attributes.value(QStringLiteral("properties")).split(u' ').contains(u"nav"))
                package->navigation = href;
            if (attributes.value(QStringLiteral("media-type")) == u"application/x-dtbncx+xml")
                package->ncx = href;
        } else if (name == u"spine") {
            tocId = attributes.value(QStringLiteral("toc")).toString();
        } else if (name == u"itemref") {
            if (attributes.value(QStringLiteral("linear")) != u"no")
                spineIds << attributes.value(QStringLiteral("idref")).toString();
        }
    }
    if (reader.hasError()) {
        *error
            = QStringLiteral("damaged: its package cannot be read (%1)").arg(reader.errorString());
        return false;
    }
    // The spine's toc attribute names the NCX by manifest id and overrides the item found by its
    // media type; an unknown id leaves that one in place.
    if (!tocId.isEmpty() && manifest.contains(tocId))
        package->ncx = manifest.value(tocId);
    // References to ids the manifest lacks are dropped silently; only a spine with nothing left is
    // an error.
    for (const QString &id : spineIds) {
        if (manifest.contains(id))
            package->spine << manifest.value(id);
    }
    if (package->spine.isEmpty()) {
        *error = QStringLiteral("damaged: its spine lists no documents");
        return false;
    }
    return true;
}

// Places of the page list and the table of contents, by document.
using Places = QHash<QString, XhtmlPlaces>;

// Files a label under its document and fragment: "ch1.xhtml#p12" goes to id "p12" of ch1.xhtml, an
// href without a fragment to the empty id. The first label for an id stays, so the order of the
// calls decides between sources.
void addPlace(
    Places *places, const QString &folder, const QString &href, const QString &label, bool page)
{
    const qsizetype hash = href.indexOf(u'#');
    const QString document = resolve(folder, hash < 0 ? href : href.left(hash));
    const QString id = hash < 0 ? QString() : href.mid(hash + 1);
    auto &target = page ? (*places)[document].pages : (*places)[document].sections;
    if (!target.contains(id) && !label.isEmpty())
        target.insert(id, label);
}

// EPUB 3: <nav epub:type="toc"> and <nav epub:type="page-list"> of links.
void readNavigation(const QByteArray &xml, const QString &folder, Places *places)
{
    QXmlStreamReader reader(xml);
    // Type of the nav opened last; links in one that is neither page list nor toc, such as
    // landmarks, are passed over.
    QString kind;
    int navDepth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == u"nav") {
            ++navDepth;
            kind
                = reader.attributes()
                      .value(QStringLiteral("http://www.idpf.org/2007/ops"), QStringLiteral("type"))
                      .toString();
        } else if (token == QXmlStreamReader::EndElement && reader.name() == u"nav") {
            --navDepth;
        } else if (token == QXmlStreamReader::StartElement && reader.name() == u"a"
            && navDepth > 0) {
            const QString href = reader.attributes().value(QStringLiteral("href")).toString();
            const QString label
                = reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            if (kind.contains(u"page-list"))
                addPlace(places, folder, href, label, true);
            else if (kind.contains(u"toc"))
                addPlace(places, folder, href, label, false);
        }
    }
}

// EPUB 2: the NCX's navMap and pageList.
void readNcx(const QByteArray &xml, const QString &folder, Places *places)
{
    QXmlStreamReader reader(xml);
    // In the NCX a label's text comes before the content element with its target, so the last text
    // read is held here until content arrives.
    QString label;
    bool inPageList = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        const auto name = reader.name();
        if (token == QXmlStreamReader::StartElement) {
            if (name == u"pageList")
                inPageList = true;
            else if (name == u"text")
                label = reader.readElementText().simplified();
            else if (name == u"content")
                addPlace(places, folder,
                    reader.attributes().value(QStringLiteral("src")).toString(), label, inPageList);
        } else if (token == QXmlStreamReader::EndElement && name == u"pageList") {
            inPageList = false;
        }
    }
}

} // namespace

bool readEpub(const QString &path, SourceBook *book, const ImportProgress &progress, QString *error)
{
    ZipArchive archive;
    if (!archive.open(path, error))
        return false;
    QString packagePath;
    Package package;
    if (!readContainer(archive, &packagePath, error)
        || !readPackage(archive, packagePath, &package, error))
        return false;

    Places places;
    QByteArray xml;
    if (!package.navigation.isEmpty() && archive.contains(package.navigation)) {
        if (!archive.read(package.navigation, &xml, error))
            return false;
        // Navigation goes in before the NCX, so where both label the same id of a document, the
        // navigation's wording stays. Links resolve against the folder of the navigation document
        // itself, which may differ from the package's.
        readNavigation(xml, QFileInfo(package.navigation).path(), &places);
    }
    if (!package.ncx.isEmpty() && archive.contains(package.ncx)) {
        if (!archive.read(package.ncx, &xml, error))
            return false;
        readNcx(xml, QFileInfo(package.ncx).path(), &places);
    }

    std::vector<QByteArray> documents;
    // Needs a digit after the h and then a space or ">", so hr and head do not count as headings.
    static const QRegularExpression heading(QStringLiteral("<h[1-6][\\s>]"));
    bool anyHeading = false;
    for (const QString &document : package.spine) {
        QByteArray content;
        if (!archive.read(document, &content, error))
            return false;
        anyHeading = anyHeading || QString::fromUtf8(content).contains(heading);
        documents.push_back(std::move(content));
    }

    DocumentParagraphs collector;
    for (qsizetype i = 0; i < package.spine.size(); ++i) {
        // A document with no entry gets empty places. The copy takes the book-wide heading flag,
        // so one chapter with an h1 sets it for chapters without one too.
        XhtmlPlaces documentPlaces = places.value(package.spine[i]);
        documentPlaces.headings = anyHeading;
        QString why;
        if (!readXhtml(documents[size_t(i)], documentPlaces, &collector, &why)) {
            *error = QStringLiteral("damaged: %1 cannot be read (%2)").arg(package.spine[i], why);
            return false;
        }
        // Three documents report 33, 66 and 100; the divisor cannot be zero because readPackage
        // refuses an empty spine.
        if (progress)
            progress(int((i + 1) * 100 / package.spine.size()));
    }
    collector.finish(book);
    book->name = package.title.isEmpty() ? QFileInfo(path).completeBaseName() : package.title;
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("holds no text");
        return false;
    }
    return true;
}

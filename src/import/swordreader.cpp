#include "swordreader.h"

#include "notespacing.h"
#include "pagelayout.h"
#include "swordverses.h"

#include <localemgr.h>
#include <markupfiltmgr.h>
#include <osislemma.h>
#include <osismorph.h>
#include <swfilter.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <QRegularExpression>

#include <memory>
#include <thread>

namespace {

// The library's global options, set so that its plain-text filters leave out
// everything that is not the text itself, and keep the letters whole.
constexpr const char *TextOnly[][2] = {
    { "Footnotes", "Off" },
    { "Cross-references", "Off" },
    { "Strong's Numbers", "Off" },
    { "Morphological Tags", "Off" },
    { "Lemmas", "Off" },
    { "Morpheme Segmentation", "Off" },
    { "Headings", "Off" },
    { "Words of Christ in Red", "Off" },
    { "Glosses", "Off" },
    { "Enumerations", "Off" },
    { "Transliteration", "Off" },
    { "Textual Variants", "Primary Reading" },
    { "Hebrew Vowel Points", "On" },
    { "Hebrew Cantillation", "On" },
    { "Greek Accents", "On" },
    { "Arabic Vowel Points", "On" },
};

// Applied to each entry's markup as it is read, before the option filters
// take the notes out, so that the words on either side of a note stay apart.
class NoteSpacingFilter : public sword::SWFilter {
public:
    char processText(
        sword::SWBuf &text, const sword::SWKey *, const sword::SWModule *module) override
    {
        if (module && module->getMarkup() != sword::FMT_OSIS)
            return 0;
        std::string osis(text.c_str(), text.length());
        if (osis.find('<') == std::string::npos)
            return 0;
        spaceAroundNotes(osis);
        loosenParagraphsAndEmphasis(osis);
        text = osis.c_str();
        return 0;
    }
};

NoteSpacingFilter &noteSpacing()
{
    // Lives as long as the process: the libraries hold it in their chains.
    static NoteSpacingFilter filter;
    return filter;
}

std::unique_ptr<sword::SWMgr> openLibrary()
{
    // The library's own warnings would reach our one line on standard error.
    sword::SWLog::getSystemLog()->setLogLevel(0);
    auto library = std::make_unique<sword::SWMgr>(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    for (const auto &option : TextOnly)
        library->setGlobalOption(option[0], option[1]);
    return library;
}

// Plain text only, with the words beside notes kept apart, each linked
// entry once.
void prepareModule(sword::SWModule &module)
{
    module.addRawFilter(&noteSpacing());
    // Modules give lemmas and morphology the library's plain text would show
    // (a second lemma without its "strong:" prefix, as "<H2416>") unless
    // these filters take them out, whether the module names them or not.
    if (module.getMarkup() == sword::FMT_OSIS) {
        static sword::OSISLemma lemmas;
        static sword::OSISMorph morphology;
        lemmas.setOptionValue("Off");
        morphology.setOptionValue("Off");
        module.addOptionFilter(&lemmas);
        module.addOptionFilter(&morphology);
    }
    module.setSkipConsecutiveLinks(true);
    module.setProcessEntryAttributes(false);
}

QString typeName(const sword::SWModule &module)
{
    const QLatin1String type(module.getType());
    if (type == QLatin1String(sword::SWMgr::MODTYPE_BIBLES))
        return QStringLiteral("Bible");
    if (type == QLatin1String(sword::SWMgr::MODTYPE_COMMENTARIES))
        return QStringLiteral("Commentary");
    return QStringLiteral("Book");
}

// A module whose configuration names a cipher key but leaves it empty is
// enciphered and not unlocked here.
bool isLocked(const sword::SWModule &module)
{
    const char *key = module.getConfigEntry("CipherKey");
    return key && !*key;
}

QString fromLibrary(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

// The plain text with its lines joined and its blanks made single.
QString plainText(const char *rendered)
{
    return fromLibrary(rendered).simplified();
}

// The library's own English names number books in roman figures ("I
// Samuel") and call the last book "Revelation of John"; a book of this
// program names them as the sample library does ("1 Samuel", "Revelation").
QString englishBookName(const QString &name)
{
    static const QRegularExpression numbered(QStringLiteral("^(I|II|III|IV) "));
    const QRegularExpressionMatch match = numbered.match(name);
    if (match.hasMatch()) {
        static const QStringList figures { QStringLiteral("I"), QStringLiteral("II"),
            QStringLiteral("III"), QStringLiteral("IV") };
        return QString::number(figures.indexOf(match.captured(1)) + 1)
            + name.mid(match.capturedLength(1));
    }
    if (name == QLatin1String("Revelation of John"))
        return QStringLiteral("Revelation");
    return name;
}

class ProgressSteps {
public:
    ProgressSteps(const ImportProgress &progress, long first, long last)
        : m_progress(progress)
        , m_first(first)
        , m_span(std::max(1L, last - first))
    {
    }
    void at(long index)
    {
        const int percent = int(std::clamp((index - m_first) * 100 / m_span, 0L, 100L));
        if (m_progress && percent != m_reported) {
            m_reported = percent;
            m_progress(percent);
        }
    }

private:
    const ImportProgress &m_progress;
    long m_first;
    long m_span;
    int m_reported = -1;
};

// The book names of a module keyed by verse: in its language where the
// library has a locale for it, else in English.
class BookNames {
public:
    explicit BookNames(sword::SWModule &module)
        : m_key(dynamic_cast<sword::VerseKey *>(module.createKey()))
    {
        const char *language = module.getLanguage();
        m_translated = language && *language && QLatin1String(language) != "en"
            && sword::LocaleMgr::getSystemLocaleMgr()->getLocale(language);
        if (m_translated)
            m_key->setLocale(language);
    }
    const QString &of(int testament, int book)
    {
        if (testament != m_testament || book != m_book) {
            m_testament = testament;
            m_book = book;
            m_key->setTestament(char(testament));
            m_key->setBook(char(book));
            m_name = fromLibrary(m_key->getBookName());
            if (!m_translated)
                m_name = englishBookName(m_name);
        }
        return m_name;
    }

private:
    std::unique_ptr<sword::VerseKey> m_key;
    bool m_translated = false;
    int m_testament = -1;
    int m_book = -1;
    QString m_name;
};

// A Bible: one verse a paragraph, "Book Chapter" on each chapter's first;
// a commentary: one entry a paragraph, "Book Chapter:Verse" on each.
void addVerses(
    sword::SWModule &module, bool bible, std::vector<SwordVerse> &verses, SourceBook *book)
{
    BookNames names(module);
    QString currentChapter;
    for (SwordVerse &verse : verses) {
        const QString text = QString::fromUtf8(verse.text).simplified();
        verse.text.clear();
        if (text.isEmpty())
            continue;
        const QString chapter
            = names.of(verse.testament, verse.book) + u' ' + QString::number(verse.chapter);
        SourceParagraph paragraph;
        if (chapter != currentChapter) {
            currentChapter = chapter;
            if (bible)
                paragraph.section = chapter;
        }
        if (bible) {
            paragraph.body = QString::number(verse.verse)
                + (verse.lastVerse ? u'-' + QString::number(verse.lastVerse) : QString()) + u' '
                + text;
        } else {
            paragraph.section = chapter + u':' + QString::number(verse.verse);
            paragraph.body = text;
        }
        book->paragraphs.push_back(std::move(paragraph));
    }
}

SwordVerseRange verseRange(sword::SWModule &module)
{
    std::unique_ptr<sword::SWKey> created(module.createKey());
    module.setKey(*created);
    auto *key = dynamic_cast<sword::VerseKey *>(module.getKey());
    key->setIntros(false);
    module.setPosition(sword::TOP);
    SwordVerseRange range;
    range.first = key->getIndex();
    module.setPosition(sword::BOTTOM);
    range.last = key->getIndex();
    return range;
}

int workerCount()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// Lexicons, daily devotionals and general books: one entry a paragraph.
void readEntries(sword::SWModule &module, SourceBook *book, const ImportProgress &progress)
{
    module.setPosition(sword::BOTTOM);
    const long last = module.getKey()->getIndex();
    module.setPosition(sword::TOP);
    ProgressSteps steps(progress, module.getKey()->getIndex(), last);
    for (; !module.popError(); module.increment()) {
        steps.at(module.getKey()->getIndex());
        const QString text = plainText(module.renderText());
        if (text.isEmpty())
            continue;
        QString label = fromLibrary(module.getKeyText());
        while (label.startsWith(u'/'))
            label.remove(0, 1);
        book->paragraphs.push_back({ 1, label, text });
    }
}

} // namespace

std::vector<SwordModuleInfo> listSwordModules()
{
    const std::unique_ptr<sword::SWMgr> library = openLibrary();
    std::vector<SwordModuleInfo> modules;
    for (const auto &[name, module] : library->getModules()) {
        modules.push_back({ fromLibrary(name.c_str()), fromLibrary(module->getDescription()),
            fromLibrary(module->getLanguage()), typeName(*module), isLocked(*module) });
    }
    return modules;
}

bool readSword(
    const QString &name, SourceBook *book, const ImportProgress &progress, QString *error)
{
    const QByteArray moduleName = name.toUtf8();
    std::unique_ptr<sword::SWMgr> library = openLibrary();
    sword::SWModule *module = library->getModule(moduleName.constData());
    if (!module) {
        const bool configured = library->config
            && library->config->getSections().find(moduleName.constData())
                != library->config->getSections().end();
        *error = configured ? QStringLiteral("the SWORD library cannot read this module")
                            : QStringLiteral("no SWORD module of that name is installed");
        return false;
    }
    if (isLocked(*module)) {
        *error = QStringLiteral("the module is locked: it needs an unlock key from its publisher");
        return false;
    }
    prepareModule(*module);
    book->name = fromLibrary(module->getDescription());
    if (book->name.isEmpty())
        book->name = name;
    const bool bible = typeName(*module) == QLatin1String("Bible");
    std::unique_ptr<sword::SWKey> probe(module->createKey());
    if (!dynamic_cast<sword::VerseKey *>(probe.get())) {
        readEntries(*module, book, progress);
    } else {
        const SwordVerseRange range = verseRange(*module);
        // The children open the library anew: none may share this one's open
        // files, whose read positions would move under the others.
        library.reset();
        bool childFailed = false;
        std::optional<std::vector<SwordVerse>> verses = readSwordVersesInWorkers(
            range, workerCount(),
            [&]() -> sword::SWModule * {
                static std::unique_ptr<sword::SWMgr> own = openLibrary();
                sword::SWModule *opened = own->getModule(moduleName.constData());
                if (opened)
                    prepareModule(*opened);
                return opened;
            },
            progress, &childFailed);
        if (childFailed) {
            *error = QStringLiteral("the SWORD library stopped while reading this module");
            return false;
        }
        library = openLibrary();
        module = library->getModule(moduleName.constData());
        if (!module) {
            *error = QStringLiteral("the SWORD library cannot read this module");
            return false;
        }
        prepareModule(*module);
        if (!verses) { // no child could be started: read here
            verses.emplace();
            verseRange(*module);
            readSwordVerses(
                *module, range.first, range.last,
                [&](SwordVerse &&verse) { verses->push_back(std::move(verse)); },
                [&](long index) {
                    if (progress)
                        progress(int(
                            (index - range.first) * 100 / std::max(1L, range.last - range.first)));
                });
        }
        addVerses(*module, bible, *verses, book);
    }
    if (book->paragraphs.empty()) {
        *error = QStringLiteral("the module holds no text that the SWORD library can read");
        return false;
    }
    layOutPages(book);
    return true;
}

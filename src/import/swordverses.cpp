/*
 * Reads the verses of a SWORD module, either in the calling process or spread over forked
 * children. readSwordVerses walks the module's key through a stretch of indices and hands the
 * verses that have text to a callback. readSwordVersesInWorkers cuts a range into stretches, one
 * per child; a child runs readSwordVerses and writes the results as frames into its pipe. The
 * parent polls the pipes, lets Child::parse take whole frames out of the bytes received, and joins
 * the stretches in order once the children have ended well.
 */
#include "swordverses.h"

#include <swmodule.h>
#include <versekey.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a child writes on its pipe: frames of a kind byte and a fixed head,
// 'V' with the verse and its text, 'P' with the index reached, 'E' at the end.
struct FrameHead {
    char kind;
    qint64 index;
    qint32 testament, book, chapter, verse, lastVerse;
    quint32 textLength;
};

bool writeAll(int descriptor, const char *data, size_t size)
{
    // A pipe may accept fewer bytes than offered, so the rest is offered again from where the
    // write stopped; a signal that interrupts the write just repeats it.
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

class FrameWriter {
public:
    explicit FrameWriter(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    void add(const FrameHead &head, const QByteArray &text = {})
    {
        // The head travels as its raw bytes. The parent can copy them back because a forked child
        // shares its struct layout and byte order.
        m_buffer.append(reinterpret_cast<const char *>(&head), sizeof head);
        m_buffer.append(text);
        if (m_buffer.size() > 256 * 1024)
            flush();
    }
    bool flush()
    {
        const bool ok = writeAll(m_descriptor, m_buffer.constData(), size_t(m_buffer.size()));
        m_buffer.clear();
        return ok && m_ok;
    }

private:
    int m_descriptor;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Runs in the forked child and leaves through _exit, so the child neither returns into the
// parent's loop nor runs exit handlers inherited from it. Status 2 tells the parent that the
// module did not open or the last write failed.
[[noreturn]] void runChild(
    int descriptor, SwordVerseRange range, const std::function<sword::SWModule *()> &openModule)
{
    sword::SWModule *module = openModule();
    if (!module)
        ::_exit(2);
    FrameWriter writer(descriptor);
    readSwordVerses(
        *module, range.first, range.last,
        [&](SwordVerse &&verse) {
            writer.add({ 'V', verse.index, verse.testament, verse.book, verse.chapter, verse.verse,
                           verse.lastVerse, quint32(verse.text.size()) },
                verse.text);
        },
        [&](long index) {
            writer.add({ 'P', index, 0, 0, 0, 0, 0, 0 });
        });
    writer.add({ 'E', 0, 0, 0, 0, 0, 0, 0 });
    ::_exit(writer.flush() ? 0 : 2);
}

struct Child {
    pid_t pid = -1;
    int descriptor = -1;
    SwordVerseRange range;
    QByteArray received;
    qsizetype parsed = 0;
    long reached = 0;
    // Set by the 'E' frame, which is written after the last verse, so it shows that the whole
    // stretch arrived.
    bool ended = false;
    std::vector<SwordVerse> verses;

    // Takes the whole frames received so far.
    void parse()
    {
        // A read may end in the middle of a frame; the incomplete one stays in the buffer until a
        // later read brings the rest.
        while (received.size() - parsed >= qsizetype(sizeof(FrameHead))) {
            FrameHead head;
            // Copied out rather than cast in place, since a frame can begin at an unaligned
            // offset.
            std::memcpy(&head, received.constData() + parsed, sizeof head);
            const qsizetype needed = qsizetype(sizeof head) + qsizetype(head.textLength);
            if (received.size() - parsed < needed)
                break;
            if (head.kind == 'V') {
                verses.push_back({ long(head.index), head.testament, head.book, head.chapter,
                    head.verse, head.lastVerse,
                    received.mid(parsed + qsizetype(sizeof head), head.textLength) });
                reached = long(head.index);
            } else if (head.kind == 'P') {
                reached = long(head.index);
            } else if (head.kind == 'E') {
                ended = true;
                reached = range.last;
            }
            parsed += needed;
        }
        // Frames already taken are cut off in bulk, past 1 MiB, so that the remaining bytes are
        // not moved after every read.
        if (parsed > 1024 * 1024) {
            received.remove(0, parsed);
            parsed = 0;
        }
    }
};

void stopChildren(std::vector<Child> &children)
{
    for (Child &child : children) {
        if (child.descriptor >= 0)
            ::close(child.descriptor);
        // The check must stay: a child that was not started holds -1, and kill with -1 signals
        // every process this user may signal.
        if (child.pid > 0) {
            ::kill(child.pid, SIGKILL);
            ::waitpid(child.pid, nullptr, 0);
        }
    }
}

// The last verse after `verse` that the library skipped as linked to it:
// those that have an entry (the skipped verses with none are empty ones,
// which the library takes for links too). 0 when there is none.
int lastLinkedVerse(sword::SWModule &module, const SwordVerse &verse, const sword::VerseKey &next)
{
    // Works on a copy, so the module's own key, which drives the caller's loop, stays where it is.
    sword::VerseKey probe(next);
    probe.setIntros(false);
    probe.setTestament(char(verse.testament));
    probe.setBook(char(verse.book));
    probe.setChapter(verse.chapter);
    int last = 0;
    // With verse 28 pending and the next key at 30, verse 29 is probed; if it has an entry the
    // result is 29, and number 30 stops the loop by reaching next's index. getVerseMax keeps the
    // search inside the chapter.
    for (int number = verse.verse + 1; number <= probe.getVerseMax(); ++number) {
        probe.setVerse(number);
        if (probe.getIndex() >= next.getIndex() || !module.hasEntry(&probe))
            break;
        last = number;
    }
    return last;
}

} // namespace

void readSwordVerses(sword::SWModule &module, long first, long last,
    const std::function<void(SwordVerse &&)> &take, const std::function<void(long)> &progress)
{
    auto *key = dynamic_cast<sword::VerseKey *>(module.getKey());
    // Introductions are switched off before the key is placed, so the walk meets verses and not
    // the headings of books or chapters.
    key->setIntros(false);
    key->setIndex(first);
    // Reports come about a hundred times per stretch: indices 0 to 31000 give a step of 310, and a
    // stretch shorter than a hundred gives 1.
    const long step = std::max(1L, (last - first) / 100);
    long nextReport = first;
    // A verse is handed on once the next one shows whether the library
    // skipped linked verses after it.
    std::optional<SwordVerse> pending;
    // popError turns true when the key runs off the end of the module, which ends the walk even if
    // `last` lies beyond it.
    for (; !module.popError() && key->getIndex() <= last; module.increment()) {
        const long index = key->getIndex();
        if (progress && index >= nextReport) {
            progress(index);
            nextReport = index + step;
        }
        if (pending) {
            // A jump of more than one index means the library passed over something: after index
            // 100, a next index of 102 leaves 101 to be looked at. This happens before the current
            // text is tested, so a blank verse that is visited also releases the pending one.
            if (index > pending->index + 1)
                pending->lastVerse = lastLinkedVerse(module, *pending, *key);
            take(std::move(*pending));
            pending.reset();
        }
        const sword::SWBuf text = module.renderText();
        if (text.length() == 0)
            continue;
        pending = SwordVerse { index, key->getTestament(), key->getBook(), key->getChapter(),
            key->getVerse(), 0, QByteArray(text.c_str(), qsizetype(text.length())) };
    }
    // The loop ends with a verse still held back; without this the last one of the stretch would
    // be lost.
    if (pending)
        take(std::move(*pending));
}

std::optional<std::vector<SwordVerse>> readSwordVersesInWorkers(SwordVerseRange range, int workers,
    const std::function<sword::SWModule *()> &openModule, const ImportProgress &progress,
    bool *childFailed)
{
    *childFailed = false;
    const long span = range.last - range.first + 1;
    std::vector<Child> children(size_t(std::max(1, workers)));
    for (size_t i = 0; i < children.size(); ++i) {
        Child &child = children[i];
        // Multiplying before dividing leaves no gap or overlap: ten indices from 0 among three
        // children become 0-2, 3-5 and 6-9.
        child.range.first = range.first + long(span * long(i) / long(children.size()));
        child.range.last = range.first + long(span * long(i + 1) / long(children.size())) - 1;
        child.reached = child.range.first;
        int ends[2];
        if (::pipe(ends) != 0) {
            stopChildren(children);
            return std::nullopt;
        }
        // The parent closes its copy of the write end right after the fork, before the next child
        // can inherit it. With a copy left open, read would not report the end of the pipe when
        // this child exits.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            runChild(ends[1], child.range, openModule);
        }
        ::close(ends[1]);
        child.descriptor = ends[0];
        child.pid = pid;
        if (pid < 0) {
            stopChildren(children);
            return std::nullopt;
        }
    }

    int reported = -1;
    char buffer[64 * 1024];
    for (;;) {
        std::vector<pollfd> open;
        for (const Child &child : children) {
            if (child.descriptor >= 0)
                open.push_back({ child.descriptor, POLLIN, 0 });
        }
        if (open.empty())
            break;
        if (::poll(open.data(), nfds_t(open.size()), -1) < 0 && errno != EINTR)
            break;
        for (Child &child : children) {
            if (child.descriptor < 0)
                continue;
            const auto ready = std::find_if(open.begin(), open.end(),
                [&](const pollfd &p) { return p.fd == child.descriptor; });
            // POLLHUP counts as ready too, because a child that has closed its end with nothing
            // left to read shows up that way, and the read then returns 0.
            if (ready == open.end() || !(ready->revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::read(child.descriptor, buffer, sizeof buffer);
            if (got > 0) {
                child.received.append(buffer, got);
                child.parse();
            } else if (got == 0 || errno != EINTR) {
                ::close(child.descriptor);
                child.descriptor = -1;
            }
        }
        long done = 0;
        for (const Child &child : children)
            done += child.reached - child.range.first;
        const int percent = int(std::clamp(done * 100 / std::max(1L, span), 0L, 100L));
        if (progress && percent > reported) {
            reported = percent;
            progress(percent);
        }
    }

    std::vector<SwordVerse> verses;
    for (Child &child : children) {
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        child.pid = -1;
        // Both signs are needed: the 'E' frame for complete data, and a normal exit with status 0
        // for a final write that succeeded.
        if (!child.ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            *childFailed = true;
    }
    if (*childFailed)
        return std::nullopt;
    // The children are in the order of their stretches, so appending them one after another
    // restores the order of the versification.
    for (Child &child : children) {
        for (SwordVerse &verse : child.verses)
            verses.push_back(std::move(verse));
    }
    return verses;
}
